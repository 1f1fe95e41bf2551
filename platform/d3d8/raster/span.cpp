/*
 * Shades triangles one after another into a single target. DrawGeneral fixes the per-draw choices
 * once in a ShadeState, then sets up each triangle and hands its covered runs to ShadeSpan, which
 * picks how texels are found and leaves the loop to ShadeRun. Each pixel is stored without reading
 * the old one, so where triangles overlap the later one wins.
 */
#include "platform/d3d8/raster/span.h"

#include "platform/d3d8/exact/sampling.h"
#include "platform/d3d8/objects/pixels.h"
#include "platform/d3d8/raster/walk.h"

namespace quorvale::d3d8 {
namespace {

// What every pixel of one draw does.
struct ShadeState {
  // Borrowed from the target surface, which may swap buffers on a later write, so the state is
  // built afresh for each draw.
  PixelBuffer* target;
  D3DFORMAT target_format;
  std::optional<Sampler> sampler;  // none: the texture argument reads opaque white
  StageCombiner combiner;
};

// The diffuse colour along a row: four rounded channels, or one flat colour.
class DiffuseWalker {
 public:
  DiffuseWalker(const TriangleSetup& triangle, int x, int y)
      : varies_(triangle.colour_varies),
        flat_(triangle.flat_colour),
        channels_{StepPlane(triangle.colour[0], x, y), StepPlane(triangle.colour[1], x, y),
                  StepPlane(triangle.colour[2], x, y), StepPlane(triangle.colour[3], x, y)} {}

  std::uint32_t Value() const {
    if (!varies_) return flat_;
    std::uint32_t colour = 0;
    for (int channel = 0; channel < 4; ++channel) {
      // Channel 0 lands in the low byte: 0x10, 0x20, 0x30, 0xFF pack to 0xFF302010. A value above
      // 255 would spill into the next channel.
      colour |= static_cast<std::uint32_t>(channels_[channel].Value()) << (8 * channel);
    }
    return colour;
  }

  void Step() {
    if (!varies_) return;
    for (QuotientStep<Int128>& channel : channels_) channel.Step();
  }

 private:
  bool varies_;
  std::uint32_t flat_;
  QuotientStep<Int128> channels_[4];
};

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The run from begin to end, each pixel's texel given by sample(x, s, t) from its exact texel
// coordinates.
template <class SampleAt>
void ShadeRun(const ShadeState& state, const TriangleSetup& triangle, int y, int begin, int end,
              SampleAt sample) {
  std::uint32_t* row = state.target->Row(y);
  // The three walkers start at begin and must each step once per pixel, or the attributes drift
  // from x.
  QuotientStep<Int128> s = StepPlane(triangle.s, begin, y);
  QuotientStep<Int128> t = StepPlane(triangle.t, begin, y);
  DiffuseWalker diffuse(triangle, begin, y);
  for (int x = begin; x < end; ++x) {
    const std::uint32_t texel = sample(x, s.Value(), t.Value());
    row[x] = StoredColour(state.target_format, Combine(state.combiner, texel, diffuse.Value()));
    s.Step();
    t.Step();
    diffuse.Step();
  }
}

void ShadeSpan(const ShadeState& state, const TriangleSetup& triangle, int y, int begin, int end) {
  if (!state.sampler) {
    ShadeRun(state, triangle, y, begin, end, [](int, Int128, Int128) { return kOpaqueWhite; });
    return;
  }
  const Sampler& sampler = *state.sampler;
  const seams::TexCoordNudge* nudge = ActiveTexCoordNudge();
  if (nudge == nullptr) {
    ShadeRun(state, triangle, y, begin, end,
             [&](int, Int128 s, Int128 t) { return sampler.Sample(s, t); });
    return;
  }
  // The nudge is asked per pixel and per axis, 0 for s and 1 for t, so it can move the two
  // differently.
  ShadeRun(state, triangle, y, begin, end, [&](int x, Int128 s, Int128 t) {
    return sampler.SampleTexel(NudgedTexel(s, sampler.level->width, (*nudge)(x, y, 0)),
                               NudgedTexel(t, sampler.level->height, (*nudge)(x, y, 1)));
  });
}

ShadeState ShadeStateFor(const DrawPlan& plan, Surface& target) {
  // Not PixelsToOverwrite: triangles may leave pixels uncovered, and those must keep their
  // contents, a pending clear included. The version moves on even when nothing is covered.
  ShadeState state{&target.PixelsToWrite(), target.Desc().Format, std::nullopt, plan.combiner};
  if (plan.sampled != nullptr) {
    state.sampler = Sampler{&plan.sampled->Level(0).Pixels(), plan.address_u, plan.address_v};
  }
  return state;
}

std::optional<TexelSpace> TexelSpaceFor(const DrawPlan& plan) {
  if (plan.sampled == nullptr) return std::nullopt;
  const PixelBuffer& level = plan.sampled->Level(0).Pixels();
  return TexelSpace{level.width, level.height};
}

}  // namespace

void DrawGeneral(const DrawPlan& plan, const DrawCall& call, Surface& target) {
  const ShadeState shade = ShadeStateFor(plan, target);
  const std::optional<TexelSpace> texels = TexelSpaceFor(plan);
  for (UINT k = 0; k < call.count; ++k) {
    const std::array<UINT, 3> corners = TriangleVertices(call.type, k);
    const SetupVertex vertices[3] = {ReadVertex(call.vertices, plan.layout, corners[0]),
                                     ReadVertex(call.vertices, plan.layout, corners[1]),
                                     ReadVertex(call.vertices, plan.layout, corners[2])};
    TriangleSetup triangle;
    // A triangle that setup rejects is skipped, and the rest of the call goes on.
    if (!SetUpTriangle(vertices, plan.cull, texels, triangle)) continue;
    // The clip must lie inside the target, as ShadeRun writes row[x] without a bounds check.
    WalkTriangle(triangle, plan.clip,
                 [&](int y, int begin, int end) { ShadeSpan(shade, triangle, y, begin, end); });
  }
}

}  // namespace quorvale::d3d8
