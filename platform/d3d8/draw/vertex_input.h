// Reading pre-transformed vertices from user memory, and which of them make each triangle.
#pragma once

#include <d3d8.h>

#include <array>
#include <optional>

#include "platform/d3d8/exact/setup.h"

namespace quorvale::d3d8 {

struct VertexLayout {
  UINT stride;
  bool has_diffuse;  // without it every vertex is white

  bool operator==(const VertexLayout&) const = default;
};

// The vertex formats the device draws: XYZRHW | TEX1, and XYZRHW | DIFFUSE | TEX1.
std::optional<VertexLayout> LayoutFor(DWORD vertex_shader);

// Vertex index of the stream; the memory need not be aligned.
SetupVertex ReadVertex(const void* stream, const VertexLayout& layout, UINT index);

// How many vertices count triangles of a list or a fan read.
UINT VerticesRead(D3DPRIMITIVETYPE type, UINT count);

// The stream indices of triangle k, in the order that keeps its winding.
std::array<UINT, 3> TriangleVertices(D3DPRIMITIVETYPE type, UINT k);

}  // namespace quorvale::d3d8
