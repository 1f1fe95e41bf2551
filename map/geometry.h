// The one vertex layout and the three vertex tables that every draw of the program uses.
//
// Positions are whole pixels with no half-pixel correction (pixel centres of pre-transformed
// vertices are at integer coordinates). Every triangle is wound clockwise on the target (y grows
// downwards), which the default counter-clockwise culling keeps.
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

// The edges of the targets in pixels, as the vertices' floats.
constexpr float kMap = static_cast<float>(kMapSize);
constexpr float kWindowEdge = static_cast<float>(kWindowSize);

// Real devices interpolate a rounding step off now and then, and a sample on a texel border then
// takes the neighbour; so every sample sits inside its texel, where such a step cannot move it.
constexpr float kHalfTexel = 0.5f / kMap;         // of a 128 x 128 target: at texel centres
constexpr float kHalfPixel = 0.5f / kWindowEdge;  // of the 512 x 512 back buffer: 1/8 of a texel
static_assert(kHalfTexel == 0x1p-8f && kHalfPixel == 0x1p-10f, "powers of two, exact in a float");

// Copies the picture into render target 0: a triangle fan of 2 triangles. Each pixel samples the
// picture at its own centre: from a W x H picture, pixel (i, j) takes texel
// (floor((i + 1/2) W / 128), floor((j + 1/2) H / 128)), texel (i, j) itself when it is 128 x 128.
inline constexpr ScreenVertex SeedQuad[4] = {
    {0, 0, 0, 1, kHalfTexel, kHalfTexel},
    {kMap, 0, 0, 1, 1 + kHalfTexel, kHalfTexel},
    {kMap, kMap, 0, 1, 1 + kHalfTexel, 1 + kHalfTexel},
    {0, kMap, 0, 1, kHalfTexel, 1 + kHalfTexel},
};

// One step of the cat map (x, y) -> (2x + y, x + y) mod 1: a triangle list of 4 triangles. Within
// each triangle (u, v) = (2X + Y - a, X + Y - b) with X = x / 128, Y = y / 128, where the offsets
// (a, b) are (0, 0), (1, 0), (1, 1), (2, 1) for T1..T4: the whole parts of 2X + Y and X + Y; the
// half texel on top puts pixel (i, j)'s sample at the centre of texel (2i + j, i + j) mod 128.
inline constexpr ScreenVertex MapPassTriangles[12] = {
    // T1: X + Y <= 1, 2X + Y <= 1
    {0, 0, 0, 1, kHalfTexel, kHalfTexel},
    {0.5f * kMap, 0, 0, 1, 1 + kHalfTexel, 0.5f + kHalfTexel},
    {0, kMap, 0, 1, 1 + kHalfTexel, 1 + kHalfTexel},
    // T2: X + Y <= 1, 2X + Y >= 1
    {0.5f * kMap, 0, 0, 1, kHalfTexel, 0.5f + kHalfTexel},
    {kMap, 0, 0, 1, 1 + kHalfTexel, 1 + kHalfTexel},
    {0, kMap, 0, 1, kHalfTexel, 1 + kHalfTexel},
    // T3: X + Y >= 1, 2X + Y <= 2
    {0, kMap, 0, 1, kHalfTexel, kHalfTexel},
    {kMap, 0, 0, 1, 1 + kHalfTexel, kHalfTexel},
    {0.5f * kMap, kMap, 0, 1, 1 + kHalfTexel, 0.5f + kHalfTexel},
    // T4: X + Y >= 1, 2X + Y >= 2
    {0.5f * kMap, kMap, 0, 1, kHalfTexel, 0.5f + kHalfTexel},
    {kMap, 0, 0, 1, kHalfTexel, kHalfTexel},
    {kMap, kMap, 0, 1, 1 + kHalfTexel, 1 + kHalfTexel},
};

// Shows the current render target on the back buffer, each texel a 4 x 4 block: a fan of 2.
inline constexpr ScreenVertex DisplayQuad[4] = {
    {0, 0, 0, 1, kHalfPixel, kHalfPixel},
    {kWindowEdge, 0, 0, 1, 1 + kHalfPixel, kHalfPixel},
    {kWindowEdge, kWindowEdge, 0, 1, 1 + kHalfPixel, 1 + kHalfPixel},
    {0, kWindowEdge, 0, 1, kHalfPixel, 1 + kHalfPixel},
};
