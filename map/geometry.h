// The one vertex layout and the three vertex tables that every draw of the program uses.
//
// Positions are whole pixels with no half-pixel correction (pixel centres of pre-transformed
// vertices are at integer coordinates), and texture coordinates run to exactly 1.0, so every sample
// of the seed and map draws falls on a texel border. Every triangle is wound clockwise on the
// target (y grows downwards), which the default counter-clockwise culling keeps.
#pragma once

#include <d3d8.h>

#include "gfx/globals.h"

struct ScreenVertex {
  float x, y, z, rhw;  // position in pixels of the current target; z 0, rhw 1
  float u, v;          // texture coordinates, 0 at the top left, 1 at the bottom right
};
static_assert(sizeof(ScreenVertex) == 24, "six floats, no gaps");

constexpr DWORD kScreenVertexFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr UINT kScreenVertexStride = sizeof(ScreenVertex);

constexpr float kMap = static_cast<float>(kMapSize);
constexpr float kWindow = static_cast<float>(kWindowSize);

// Copies the picture into render target 0: a triangle fan of 2 triangles.
inline constexpr ScreenVertex SeedQuad[4] = {
    {0, 0, 0, 1, 0, 0},
    {kMap, 0, 0, 1, 1, 0},
    {kMap, kMap, 0, 1, 1, 1},
    {0, kMap, 0, 1, 0, 1},
};

// One step of the cat map (x, y) -> (2x + y, x + y) mod 1: a triangle list of 4 triangles. Within
// each triangle (u, v) = (2X + Y - a, X + Y - b) with X = x / 128, Y = y / 128, where the offsets
// (a, b) are (0, 0), (1, 0), (1, 1), (2, 1) for T1..T4: the whole parts of 2X + Y and X + Y.
inline constexpr ScreenVertex MapPassTriangles[12] = {
    // T1: X + Y <= 1, 2X + Y <= 1
    {0, 0, 0, 1, 0, 0},
    {0.5f * kMap, 0, 0, 1, 1, 0.5f},
    {0, kMap, 0, 1, 1, 1},
    // T2: X + Y <= 1, 2X + Y >= 1
    {0.5f * kMap, 0, 0, 1, 0, 0.5f},
    {kMap, 0, 0, 1, 1, 1},
    {0, kMap, 0, 1, 0, 1},
    // T3: X + Y >= 1, 2X + Y <= 2
    {0, kMap, 0, 1, 0, 0},
    {kMap, 0, 0, 1, 1, 0},
    {0.5f * kMap, kMap, 0, 1, 1, 0.5f},
    // T4: X + Y >= 1, 2X + Y >= 2
    {0.5f * kMap, kMap, 0, 1, 0, 0.5f},
    {kMap, 0, 0, 1, 0, 0},
    {kMap, kMap, 0, 1, 1, 1},
};

// Shows the current render target on the back buffer, each texel a 4 x 4 block: a fan of 2.
inline constexpr ScreenVertex DisplayQuad[4] = {
    {0, 0, 0, 1, 0, 0},
    {kWindow, 0, 0, 1, 1, 0},
    {kWindow, kWindow, 0, 1, 1, 1},
    {0, kWindow, 0, 1, 0, 1},
};
