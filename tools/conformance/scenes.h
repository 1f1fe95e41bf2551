// The random scenes of the conformance check: triangle lists and fans with shared edges, on a
// grid of sixteenths of a pixel so that many pixel centres fall exactly on edges, where only the
// fill rule decides. Made from a fixed seed, the same on every platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvale::conformance {

constexpr int kSubpixels = 16;  // positions are whole sixteenths of a pixel
constexpr int kTargetSize = 128;

struct Point {
  std::int64_t x = 0;  // in sixteenths of a pixel
  std::int64_t y = 0;
};

struct Triangle {
  Point v[3];  // clockwise on the target (y grows downwards), so default culling keeps it
  int id = 0;  // which texel colours it: texel (id % 128, id / 128)
};

struct Scene {
  std::string name;
  bool fan = false;           // a fan: triangles (v0, vk, vk+1); a list: three vertices each
  std::vector<Point> points;  // in drawing order
  std::vector<int> ids;       // the texel of each triangle
};

std::vector<Scene> MakeScenes();
std::vector<Triangle> TrianglesOf(const Scene& scene);

// Which triangle Direct3D's rules give the pixel centre (x, y) to: inside every edge, or on an
// edge only where it is a top or a left edge; the last drawn wins. -1 for none.
int RuleOwner(const std::vector<Triangle>& triangles, int x, int y);
// Whether the pixel centre lies exactly on an edge of a triangle that touches it.
bool OnAnEdge(const std::vector<Triangle>& triangles, int x, int y);
// How far, in pixels, the pixel centre lies from the nearest edge of any triangle.
double NearestEdgeDistance(const std::vector<Triangle>& triangles, int x, int y);

}  // namespace quorvale::conformance
