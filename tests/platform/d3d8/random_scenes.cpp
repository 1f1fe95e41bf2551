/*
 * Builds random scenes and, beside each, the draw paths that may legitimately handle it. Target
 * and texture are chosen first, because the stage choice looks at both to decide whether the
 * shading folds; geometry and texture coordinates follow, and the path list is worked out last
 * from what was chosen. All randomness comes from the caller's generator, so adding, removing or
 * reordering a random choice changes everything generated after it for a given seed.
 */
#include "tests/platform/d3d8/random_scenes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvale::testing {
namespace {

using seams::DrawPath;

constexpr double kTexelUnits = 65536.0;  // the device's texel fraction: 1/65536 texel

// Both ends are included, so Int(random, 0, n - 1) can index an array of n.
int Int(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}
float Real(std::mt19937& random, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random);
}
bool Chance(std::mt19937& random, int one_in) { return Int(random, 1, one_in) == 1; }

template <class T, std::size_t n>
T Pick(std::mt19937& random, const std::array<T, n>& choices) {
  // Uniform over positions, not values: an entry listed twice is twice as likely, which is how
  // D3DCULL_NONE gets half of the cull choices.
  return choices[static_cast<std::size_t>(Int(random, 0, static_cast<int>(n) - 1))];
}

struct Size {
  int width, height;
};

void ChooseTarget(std::mt19937& random, DrawScene& scene) {
  const Size size =
      Chance(random, 2)
          ? Pick(random, std::array<Size, 5>{{{101, 53}, {37, 19}, {64, 64}, {1, 1}, {7, 3}}})
          : Size{Int(random, 1, 80), Int(random, 1, 60)};
  scene.back_buffer = Chance(random, 5);
  scene.target_width = size.width;
  scene.target_height = size.height;
  scene.target_seed = static_cast<std::uint32_t>(random());
  // The viewport stays inside the target and is at least one pixel each way. On a target 37 wide
  // with left at 30, its width is 1 to 7.
  if (Chance(random, 4)) {
    const int left = Int(random, 0, size.width - 1);
    const int top = Int(random, 0, size.height - 1);
    scene.viewport = D3DVIEWPORT8{static_cast<DWORD>(left),
                                  static_cast<DWORD>(top),
                                  static_cast<DWORD>(Int(random, 1, size.width - left)),
                                  static_cast<DWORD>(Int(random, 1, size.height - top)),
                                  0,
                                  1};
  }
}

void ChooseTexture(std::mt19937& random, DrawScene& scene) {
  const Size size =
      Chance(random, 2)
          ? Pick(random, std::array<Size, 5>{{{37, 19}, {128, 128}, {1, 1}, {16, 16}, {5, 64}}})
          : Size{Int(random, 1, 40), Int(random, 1, 40)};
  // One scene in twelve has no texture. The size drawn above then goes unused, and the callers map
  // coordinates as if for a single texel.
  if (!Chance(random, 12)) {
    scene.texture = RandomPixels(size.width, size.height, static_cast<std::uint32_t>(random()));
  }
  scene.address_u = Chance(random, 3) ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
  scene.address_v = Chance(random, 3) ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
  scene.cull =
      Pick(random, std::array<DWORD, 4>{D3DCULL_NONE, D3DCULL_NONE, D3DCULL_CW, D3DCULL_CCW});
}

struct Stage {
  DWORD color_op, color_arg1, color_arg2, alpha_op, alpha_arg1, alpha_arg2;
  // At stage 0 D3DTA_CURRENT means the diffuse colour, and a disabled stage passes diffuse
  // through, so those rows count as reading it. A row that names D3DTA_CURRENT just in an argument
  // its operation ignores does not.
  bool reads_diffuse;
};

// Stage 0 settings; the diffuse colour decides which ones fold into a mask.
constexpr std::array<Stage, 6> kStages = {{
    {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
     D3DTA_CURRENT, false},  // the program's
    {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT,
     true},  // the device's default
    {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
     D3DTA_CURRENT, true},
    {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE,
     true},
    {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TEXTURE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT,
     false},  // texture squared: never a mask
    {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT,
     true},
}};

// Whether the stage and diffuse colours leave each byte the texel's or a constant, and whether
// a texel is read at all.
struct Shading {
  bool flat;
  bool reads_texel;
};

// Needs the target kind and texture already chosen. Fills diffuse, one entry per vertex or corner,
// and reports how the result shades. The first row is taken half the time outright and again in
// one of six of the other draws, 7/12 in all.
Shading ChooseStage(std::mt19937& random, DrawScene& scene, std::vector<DWORD>& diffuse) {
  const auto which =
      Chance(random, 2)
          ? std::size_t{0}
          : static_cast<std::size_t>(Int(random, 0, static_cast<int>(kStages.size()) - 1));
  const Stage& stage = kStages[which];
  scene.color_op = stage.color_op;
  scene.color_arg1 = stage.color_arg1;
  scene.color_arg2 = stage.color_arg2;
  scene.alpha_op = stage.alpha_op;
  scene.alpha_arg1 = stage.alpha_arg1;
  scene.alpha_arg2 = stage.alpha_arg2;
  // White has three of the six places; the next two hold bytes of 0 and 255 alone, so they fold as
  // masks; the random one seldom does.
  const DWORD colour =
      Pick(random, std::array<DWORD, 6>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF00FF00u,
                                        0x00FFFF00u, static_cast<DWORD>(random())});
  // Colours that differ between vertices are interpolated across the triangle, so the result is no
  // longer a constant or a mask.
  const bool varies = stage.reads_diffuse && Chance(random, 4);
  // Some stages that ignore diffuse are given vertex colours anyway, which should leave the pixels
  // unaffected.
  scene.coloured = stage.reads_diffuse || Chance(random, 4);
  for (DWORD& d : diffuse) d = varies ? static_cast<DWORD>(random()) : colour;
  // A modulation by diffuse bytes of 0 and 255 folds into a mask; by others it does not.
  auto mask_bytes = [colour](int first, int last) {
    // Byte 0 is blue and byte 3 alpha. 0xFF00FF00 passes for bytes 0 to 2 (00, FF, 00), while
    // 0x80FFFFFF fails for byte 3 alone.
    for (int shift = 8 * first; shift <= 8 * last; shift += 8) {
      const DWORD b = (colour >> shift) & 0xFF;
      if (b != 0 && b != 0xFF) return false;
    }
    return true;
  };
  // An X8R8G8B8 target stores opaque alpha whatever the stage makes of it.
  const bool alpha_folds = scene.back_buffer || mask_bytes(3, 3);
  // The numbers are positions in kStages, so reordering that table means changing them here too.
  // Row 1 modulates colour, bytes 0 to 2, and row 3 modulates alpha; the other rows do not
  // multiply by diffuse.
  const bool modulation_folds = which == 1 ? mask_bytes(0, 2) : which == 3 ? alpha_folds : true;
  const bool texture_squared = which == 4 && scene.texture;
  // With no texture nothing varies from pixel to pixel unless diffuse does, so even a modulation
  // that is not a mask gives a constant.
  const bool flat = !varies && !texture_squared && (modulation_folds || !scene.texture);
  // Row 5 disables the stage. Row 2 takes its colour from diffuse but still counts, because its
  // alpha comes from the texel.
  const bool reads_texel = scene.texture && which != 5;
  return {flat, reads_texel};
}

// A coordinate of the given kind: whole, half, a 1/256 multiple, any float.
float Position(std::mt19937& random, float low, float high, int kind) {
  // The range applies before rounding, so a result can lie up to half a step outside it. 3.3
  // becomes 3, 3.5 or 845/256 for kinds 0 to 2.
  const float x = Real(random, low, high);
  switch (kind) {
    case 0:
      return std::round(x);
    case 1:
      return std::round(x * 2) / 2;
    case 2:
      return std::round(x * 256) / 256;
    default:
      return x;
  }
}

// Rounds to 1/256 pixel, the grid on which edges are compared: 4 and 4.001 both give 1024 and so
// count as the same edge.
std::int64_t Snapped(float x) { return std::llround(static_cast<double>(x) * 256); }

struct Quad {
  float left, top, right, bottom;
};

// Corners may fall outside the target on any side: for a width of 64, left runs from about -32 to
// 64 and the usual width from 1 to 96. Sizes are positive, so right is beyond left and bottom
// below top.
Quad RandomRect(std::mt19937& random, const DrawScene& scene, bool whole_pixels) {
  const auto w = static_cast<float>(scene.target_width);
  const auto h = static_cast<float>(scene.target_height);
  const int kind = whole_pixels ? 0 : Int(random, 0, 3);
  Quad q{};
  q.left = Position(random, -w / 2, w, kind);
  q.top = Position(random, -h / 2, h, kind);
  const bool thin = Chance(random, 6);  // one pixel wide or high, or less than a pixel
  // Each side is thin separately, one time in twelve. With whole_pixels the thin size is exactly
  // 1, which keeps the corners whole as an affine mapping needs.
  q.right = q.left + (thin && Chance(random, 2) ? (whole_pixels ? 1.0f : Real(random, 0.1f, 1.0f))
                                                : Position(random, 1, 1.5f * w, kind));
  q.bottom = q.top + (thin && Chance(random, 2) ? (whole_pixels ? 1.0f : Real(random, 0.1f, 1.0f))
                                                : Position(random, 1, 1.5f * h, kind));
  return q;
}

// A texture coordinate in the device's units (1/65536 texel): c + x * X + y * Y at (X, Y).
struct UnitPlane {
  double c, x, y;
  double At(double px, double py) const { return c + x * px + y * py; }
};

// A float u = value / (size * 65536) snaps back to the value exactly while the value stays below
// 2^23 in size; the plane is halved (in whole units) until it does at every point.
void FitFloat(UnitPlane& plane, const std::vector<std::array<float, 2>>& points) {
  // A float has 24 significant bits. Testing the given points is enough, since a plane over a
  // triangle or quad is largest in size at a corner.
  constexpr double kLimit = 1 << 23;
  auto fits = [&] {
    for (const auto& p : points) {
      if (std::fabs(plane.At(p[0], p[1])) >= kLimit) return false;
    }
    return true;
  };
  // Truncating keeps the coefficients whole. With c = 1048576 and x = 131072, the value at pixel
  // 101 is 14286848, too large; one halving gives 7143424, which fits, at one texel per pixel
  // instead of two. The loop ends because the coefficients shrink towards zero.
  while (!fits())
    plane = {std::trunc(plane.c / 2), std::trunc(plane.x / 2), std::trunc(plane.y / 2)};
}

// A step per pixel: whole texels or any whole number of units, at most two texels.
double UnitStep(std::mt19937& random) {
  // Steps may be zero or negative, so a texture can be held constant or mirrored along an axis.
  return Chance(random, 2) ? Int(random, -2, 2) * 65536.0 : Int(random, -131072, 131072);
}

// Corners top left, top right, bottom right, bottom left (clockwise on screen).
using Corners = std::array<ColouredVertex, 4>;

// The two triangles of the quad as a fan or a list, starting at any corner, in either winding.
void Assemble(std::mt19937& random, const Corners& corners, bool clockwise, DrawScene& scene) {
  // From corner 1, clockwise order is 1, 2, 3, 0 and the other winding 1, 0, 3, 2.
  const int first = Int(random, 0, 3);
  std::array<ColouredVertex, 4> c;
  for (int k = 0; k < 4; ++k) {
    c[static_cast<std::size_t>(k)] =
        corners[static_cast<std::size_t>((first + (clockwise ? k : 4 - k)) % 4)];
  }
  if (Chance(random, 2)) {
    scene.type = D3DPT_TRIANGLEFAN;
    scene.vertices = {c[0], c[1], c[2], c[3]};
    return;
  }
  scene.type = D3DPT_TRIANGLELIST;
  // Splits along the diagonal from c[0] to c[2], as the fan does. Rotating a triangle's vertices
  // below changes where it starts but not its winding.
  std::array<std::array<ColouredVertex, 3>, 2> triangles = {
      {{c[0], c[1], c[2]}, {c[0], c[2], c[3]}}};
  for (auto& triangle : triangles)
    std::rotate(triangle.begin(), triangle.begin() + Int(random, 0, 2), triangle.end());
  if (Chance(random, 2)) std::swap(triangles[0], triangles[1]);
  scene.vertices.clear();
  for (const auto& triangle : triangles)
    scene.vertices.insert(scene.vertices.end(), triangle.begin(), triangle.end());
}

// D3DCULL_CCW discards counter-clockwise triangles and so keeps clockwise ones; D3DCULL_CW does
// the reverse.
bool Kept(DWORD cull, bool clockwise) {
  return cull == D3DCULL_NONE || (cull == D3DCULL_CCW) == clockwise;
}

// Texture coordinates for the corners: any values for a separable mapping; for an affine one,
// units that step by whole numbers per pixel, so that u * size * 65536 is exact.
void MapCorners(std::mt19937& random, QuadMapping mapping, const Quad& q, Size texels,
                Corners& corners) {
  const float xs[4] = {q.left, q.right, q.right, q.left};
  const float ys[4] = {q.top, q.top, q.bottom, q.bottom};
  if (mapping == QuadMapping::kAffine) {
    std::vector<std::array<float, 2>> points;
    for (int k = 0; k < 4; ++k) points.push_back({xs[k], ys[k]});
    // s steps along x and half the time along y as well, and t the other way round, so the texture
    // may be upright, sheared or turned.
    UnitPlane s{static_cast<double>(Int(random, -1 << 20, 1 << 20)), UnitStep(random),
                Chance(random, 2) ? UnitStep(random) : 0.0};
    UnitPlane t{static_cast<double>(Int(random, -1 << 20, 1 << 20)),
                Chance(random, 2) ? UnitStep(random) : 0.0, UnitStep(random)};
    FitFloat(s, points);
    FitFloat(t, points);
    for (int k = 0; k < 4; ++k) {
      ColouredVertex& corner = corners[static_cast<std::size_t>(k)];
      corner.u = static_cast<float>(s.At(xs[k], ys[k]) / (texels.width * kTexelUnits));
      corner.v = static_cast<float>(t.At(xs[k], ys[k]) / (texels.height * kTexelUnits));
    }
    return;
  }
  const float u[2] = {Real(random, -2, 2), Real(random, -2, 3)};
  const float v[2] = {Real(random, -2, 2), Real(random, -2, 3)};
  for (int k = 0; k < 4; ++k) {
    // Corners 1 and 2 are the right side and corners 2 and 3 the bottom, so u depends on x alone
    // and v on y alone. A second value below the first mirrors the texture.
    corners[static_cast<std::size_t>(k)].u = u[k == 1 || k == 2];
    corners[static_cast<std::size_t>(k)].v = v[k >= 2];
  }
  // A planar mapping has equal sums of u over opposite corners; moving one corner by at least 0.01
  // breaks that.
  if (mapping == QuadMapping::kNotPlanar)
    corners[static_cast<std::size_t>(Int(random, 0, 3))].u += Real(random, 0.01f, 0.5f);
}

// The order of the checks matters. Shading that does not fold rules out the fast paths whatever
// the shape, and a quad that reads no texel can be filled even if its coordinates are not planar.
std::vector<DrawPath> QuadPaths(QuadMapping mapping, const Shading& shading, bool kept,
                                bool empty) {
  if (!shading.flat) return {DrawPath::kGeneral};
  if (!kept || empty) return {DrawPath::kTriangles};
  if (mapping == QuadMapping::kNotPlanar && shading.reads_texel)
    return {DrawPath::kTriangles, DrawPath::kGeneral};
  if (!shading.reads_texel) return {DrawPath::kRectFill};
  if (mapping == QuadMapping::kSeparable) return {DrawPath::kRectBlit, DrawPath::kRectFill};
  return {DrawPath::kRectRows, DrawPath::kRectBlit, DrawPath::kRectFill};
}

}  // namespace

RandomDraw RandomQuad(std::mt19937& random, QuadMapping mapping) {
  RandomDraw draw;
  DrawScene& scene = draw.scene;
  ChooseTarget(random, scene);
  ChooseTexture(random, scene);
  std::vector<DWORD> diffuse(4);
  const Shading shading = ChooseStage(random, scene, diffuse);
  const Quad q = RandomRect(random, scene, mapping == QuadMapping::kAffine);
  Corners corners = {{{q.left, q.top, 0, 1, diffuse[0], 0, 0},
                      {q.right, q.top, 0, 1, diffuse[1], 0, 0},
                      {q.right, q.bottom, 0, 1, diffuse[2], 0, 0},
                      {q.left, q.bottom, 0, 1, diffuse[3], 0, 0}}};
  const Size texels =
      scene.texture ? Size{scene.texture->width, scene.texture->height} : Size{1, 1};
  MapCorners(random, mapping, q, texels, corners);
  // Winding is chosen independently of the cull mode, so some quads are culled entirely; Kept
  // works out which.
  const bool clockwise = Chance(random, 2);
  Assemble(random, corners, clockwise, scene);
  const bool empty = Snapped(q.left) == Snapped(q.right) || Snapped(q.top) == Snapped(q.bottom);
  draw.paths = QuadPaths(mapping, shading, Kept(scene.cull, clockwise), empty);
  return draw;
}

RandomDraw RandomTriangles(std::mt19937& random, bool exact_steps) {
  RandomDraw draw;
  DrawScene& scene = draw.scene;
  ChooseTarget(random, scene);
  ChooseTexture(random, scene);
  const int triangles = Int(random, 1, 12);
  scene.type = Chance(random, 2) ? D3DPT_TRIANGLEFAN : D3DPT_TRIANGLELIST;
  // Twelve triangles take 14 vertices as a fan and 36 as a list.
  const std::size_t count =
      static_cast<std::size_t>(scene.type == D3DPT_TRIANGLEFAN ? triangles + 2 : 3 * triangles);
  std::vector<DWORD> diffuse(count);
  const Shading shading = ChooseStage(random, scene, diffuse);
  const Size texels =
      scene.texture ? Size{scene.texture->width, scene.texture->height} : Size{1, 1};
  const auto w = static_cast<float>(scene.target_width);
  const auto h = static_cast<float>(scene.target_height);
  std::vector<std::array<float, 2>> points;
  const int kind = exact_steps ? 0 : Int(random, 1, 3);
  for (std::size_t k = 0; k < count; ++k) {
    points.push_back(
        {Position(random, -w / 4, 1.25f * w, kind), Position(random, -h / 4, 1.25f * h, kind)});
  }
  UnitPlane s{static_cast<double>(Int(random, -1 << 20, 1 << 20)), UnitStep(random),
              UnitStep(random)};
  UnitPlane t{static_cast<double>(Int(random, -1 << 20, 1 << 20)), UnitStep(random),
              UnitStep(random)};
  FitFloat(s, points);
  FitFloat(t, points);
  for (std::size_t k = 0; k < count; ++k) {
    const float x = points[k][0];
    const float y = points[k][1];
    // Drawn for exact steps too, then replaced. Otherwise each vertex keeps its own unrelated
    // coordinates, and the planes s and t go unused.
    float u = Real(random, -2, 3);
    float v = Real(random, -2, 3);
    if (exact_steps) {
      u = static_cast<float>(s.At(x, y) / (texels.width * kTexelUnits));
      v = static_cast<float>(t.At(x, y) / (texels.height * kTexelUnits));
    }
    scene.vertices.push_back({x, y, 0, 1, diffuse[k], u, v});
  }
  if (!shading.flat) {
    draw.paths = {DrawPath::kGeneral};
  } else if (exact_steps || !shading.reads_texel) {
    draw.paths = {DrawPath::kTriangles};
  } else {
    draw.paths = {DrawPath::kTriangles, DrawPath::kGeneral};
  }
  if (shading.flat && triangles == 2) {  // two triangles may make a rectangle by chance
    // Small targets make this likely: on a 1x1 target, whole-pixel vertices all have coordinates
    // of 0 or 1.
    draw.paths.insert(draw.paths.end(),
                      {DrawPath::kRectFill, DrawPath::kRectBlit, DrawPath::kRectRows});
  }
  return draw;
}

}  // namespace quorvale::testing
