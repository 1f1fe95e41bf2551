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
// The tables below are built for any edge by the same few lines, so that a target of another
// size gets the same draws; for the program's 128 and 512 every value is a power of two's
// multiple, exact in a float.
constexpr float HalfTexelOf(float edge) { return 0.5f / edge; }
constexpr float kHalfTexel = HalfTexelOf(kMap);         // of a 128 x 128 target: at texel centres
constexpr float kHalfPixel = HalfTexelOf(kWindowEdge);  // of the 512 x 512 back buffer: 1/8 texel
static_assert(kHalfTexel == 0x1p-8f && kHalfPixel == 0x1p-10f, "powers of two, exact in a float");

// A vertex of a table: where it is, as a share of the target's edge (0, 1/2 or 1), and which
// corner of the source it takes (0, 1/2 or 1 on each axis), before the half-texel shift.
struct TableCorner {
  float x, y;
  float u, v;
};

// The corner on a target of edge pixels, sampling a source whose half texel is half.
constexpr ScreenVertex Placed(const TableCorner& c, float edge, float half) {
  return {c.x * edge, c.y * edge, 0, 1, c.u + half, c.v + half};
}

// A quad over the whole target that takes the whole source: a triangle fan of 2.
inline constexpr TableCorner kQuadCorners[4] = {
    {0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}};

// One step of the cat map (x, y) -> (2x + y, x + y) mod 1: a triangle list of 4 triangles. Within
// each triangle (u, v) = (2X + Y - a, X + Y - b) with X = x / edge, Y = y / edge, where the
// offsets (a, b) are (0, 0), (1, 0), (1, 1), (2, 1) for T1..T4: the whole parts of 2X + Y and
// X + Y; the half texel on top puts pixel (i, j)'s sample at the centre of texel (2i + j, i + j)
// mod edge.
inline constexpr TableCorner kMapCorners[12] = {
    // T1: X + Y <= 1, 2X + Y <= 1
    {0, 0, 0, 0},
    {0.5f, 0, 1, 0.5f},
    {0, 1, 1, 1},
    // T2: X + Y <= 1, 2X + Y >= 1
    {0.5f, 0, 0, 0.5f},
    {1, 0, 1, 1},
    {0, 1, 0, 1},
    // T3: X + Y >= 1, 2X + Y <= 2
    {0, 1, 0, 0},
    {1, 0, 1, 0},
    {0.5f, 1, 1, 0.5f},
    // T4: X + Y >= 1, 2X + Y >= 2
    {0.5f, 1, 0, 0.5f},
    {1, 0, 0, 0},
    {1, 1, 1, 1},
};

// The vertices for a target of edge pixels. On a map target each sample is at its texel's
// centre; on the back buffer, half a pixel of it into the source's texel.
constexpr ScreenVertex QuadVertex(int index, float edge) {
  return Placed(kQuadCorners[index], edge, HalfTexelOf(edge));
}
constexpr ScreenVertex MapVertex(int index, float edge) {
  return Placed(kMapCorners[index], edge, HalfTexelOf(edge));
}

// Copies the picture into render target 0: a triangle fan of 2 triangles. Each pixel samples the
// picture at its own centre: from a W x H picture, pixel (i, j) takes texel
// (floor((i + 1/2) W / 128), floor((j + 1/2) H / 128)), texel (i, j) itself when it is 128 x 128.
inline constexpr ScreenVertex SeedQuad[4] = {QuadVertex(0, kMap), QuadVertex(1, kMap),
                                             QuadVertex(2, kMap), QuadVertex(3, kMap)};

// One step of the map from one render target into the other.
inline constexpr ScreenVertex MapPassTriangles[12] = {
    MapVertex(0, kMap), MapVertex(1, kMap), MapVertex(2, kMap),  MapVertex(3, kMap),
    MapVertex(4, kMap), MapVertex(5, kMap), MapVertex(6, kMap),  MapVertex(7, kMap),
    MapVertex(8, kMap), MapVertex(9, kMap), MapVertex(10, kMap), MapVertex(11, kMap),
};

// Shows the current render target on the back buffer, each texel a 4 x 4 block: a fan of 2.
inline constexpr ScreenVertex DisplayQuad[4] = {
    QuadVertex(0, kWindowEdge), QuadVertex(1, kWindowEdge), QuadVertex(2, kWindowEdge),
    QuadVertex(3, kWindowEdge)};
