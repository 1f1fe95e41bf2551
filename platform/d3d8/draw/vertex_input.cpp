/*
 * Reads pre-transformed vertices out of the caller's memory. LayoutFor accepts two vertex formats
 * and gives the stride and whether a colour is present; ReadVertex finds the fields by that
 * layout, and VerticesRead and TriangleVertices say which indices a draw touches.
 */
#include "platform/d3d8/draw/vertex_input.h"

#include <cstddef>
#include <cstring>

namespace quorvale::d3d8 {
namespace {

constexpr DWORD kTexturedFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr DWORD kColouredFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr UINT kPositionBytes = 4 * sizeof(float);
constexpr DWORD kWhite = 0xFFFFFFFFu;

template <class T>
T ReadAt(const unsigned char* bytes, std::size_t offset) {
  T value;
  // Copied rather than cast, since the stream need not be aligned for T.
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

}  // namespace

// The strides are 16 + 8 = 24 bytes without a colour and 16 + 4 + 8 = 28 with one.
std::optional<VertexLayout> LayoutFor(DWORD vertex_shader) {
  if (vertex_shader == kTexturedFvf) return VertexLayout{kPositionBytes + 2 * sizeof(float), false};
  if (vertex_shader == kColouredFvf) {
    return VertexLayout{kPositionBytes + sizeof(DWORD) + 2 * sizeof(float), true};
  }
  return std::nullopt;
}

SetupVertex ReadVertex(const void* stream, const VertexLayout& layout, UINT index) {
  const auto* bytes =
      static_cast<const unsigned char*>(stream) + static_cast<std::size_t>(index) * layout.stride;
  SetupVertex vertex;
  vertex.x = ReadAt<float>(bytes, 0);
  vertex.y = ReadAt<float>(bytes, 4);
  vertex.z = ReadAt<float>(bytes, 8);
  vertex.rhw = ReadAt<float>(bytes, 12);
  std::size_t offset = kPositionBytes;
  // White is the identity for modulation, so a vertex without a colour leaves the texel as it is.
  vertex.diffuse = kWhite;
  if (layout.has_diffuse) {
    vertex.diffuse = ReadAt<DWORD>(bytes, offset);
    offset += sizeof(DWORD);
  }
  vertex.u = ReadAt<float>(bytes, offset);
  vertex.v = ReadAt<float>(bytes, offset + sizeof(float));
  return vertex;
}

// Two fan triangles read 4 vertices, two list triangles 6.
UINT VerticesRead(D3DPRIMITIVETYPE type, UINT count) {
  return type == D3DPT_TRIANGLEFAN ? count + 2 : 3 * count;
}

// Triangle 1 of a fan is 0, 2, 3; of a list, 3, 4, 5.
std::array<UINT, 3> TriangleVertices(D3DPRIMITIVETYPE type, UINT k) {
  if (type == D3DPT_TRIANGLEFAN) return {0, k + 1, k + 2};
  return {3 * k, 3 * k + 1, 3 * k + 2};
}

}  // namespace quorvale::d3d8
