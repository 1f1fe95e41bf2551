// Random draws for the differential tests: screen-aligned quads and loose triangles over odd
// target and texture sizes, with the fill rule's edge cases (sub-pixel and fractional corners,
// one-pixel rectangles, corners outside the target or viewport), texture coordinates outside
// [0, 1] under wrap and clamp, both windings and every cull mode, fans and lists, and the stage
// settings the fast paths fold into a mask (and some they cannot).
#pragma once

#include <random>
#include <vector>

#include "tests/platform/d3d8/path_diff_fixture.h"

namespace quorvale::testing {

enum class QuadMapping {
  kSeparable,  // u along x alone, v along y alone: any corners, any coordinates
  kAffine,     // one plane of any slope, with whole-unit steps per pixel on whole-pixel corners
  kNotPlanar,  // one corner off the plane of the other three
};

// A scene and the paths the cascade may take for it.
struct RandomDraw {
  DrawScene scene;
  std::vector<seams::DrawPath> paths;
};

RandomDraw RandomQuad(std::mt19937& random, QuadMapping mapping);

// Up to twelve triangles of a list or fan; with exact_steps, whole-pixel vertices and texture
// coordinates of one plane with whole-unit steps, which the stepped triangle path must take.
RandomDraw RandomTriangles(std::mt19937& random, bool exact_steps);

}  // namespace quorvale::testing
