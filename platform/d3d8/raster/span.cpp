#include "platform/d3d8/raster/span.h"

#include "platform/d3d8/objects/pixels.h"
#include "platform/d3d8/raster/coordinate_nudge.h"
#include "platform/d3d8/raster/plane_walk.h"

namespace quorvale::platform {
namespace {

// The diffuse colour along a row: four rounded channels, or one flat colour.
class ColourWalker {
 public:
  ColourWalker(const TriangleSetup& triangle, int x, int y)
      : varies_(triangle.colour_varies),
        flat_(triangle.flat_colour),
        channels_{{triangle.colour[0], x, y},
                  {triangle.colour[1], x, y},
                  {triangle.colour[2], x, y},
                  {triangle.colour[3], x, y}} {}

  std::uint32_t Value() const {
    if (!varies_) return flat_;
    std::uint32_t colour = 0;
    for (int channel = 0; channel < 4; ++channel) {
      colour |= static_cast<std::uint32_t>(channels_[channel].Value()) << (8 * channel);
    }
    return colour;
  }

  void Step() {
    if (!varies_) return;
    for (PlaneWalker& channel : channels_) channel.Step();
  }

 private:
  bool varies_;
  std::uint32_t flat_;
  PlaneWalker channels_[4];
};

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The run from begin to end, each pixel's texel given by sample(x, s, t) from its exact texel
// coordinates.
template <class SampleAt>
void ShadeRun(const ShadeState& state, const TriangleSetup& triangle, int y, int begin, int end,
              SampleAt sample) {
  std::uint32_t* row = state.target->Row(y);
  PlaneWalker s(triangle.s, begin, y);
  PlaneWalker t(triangle.t, begin, y);
  ColourWalker diffuse(triangle, begin, y);
  for (int x = begin; x < end; ++x) {
    const std::uint32_t texel = sample(x, s.Value(), t.Value());
    row[x] = StoredColour(state.target_format, Combine(state.combiner, texel, diffuse.Value()));
    s.Step();
    t.Step();
    diffuse.Step();
  }
}

}  // namespace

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
  ShadeRun(state, triangle, y, begin, end, [&](int x, Int128 s, Int128 t) {
    return sampler.SampleTexel(NudgedTexel(s, sampler.level->width, (*nudge)(x, y, 0)),
                               NudgedTexel(t, sampler.level->height, (*nudge)(x, y, 1)));
  });
}

}  // namespace quorvale::platform
