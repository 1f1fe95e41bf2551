#include "platform/d3d8/raster_span.h"

#include "platform/d3d8/formats.h"

namespace quorvale::platform {
namespace {

// An attribute plane along a row: floor(N / d) as N grows by a fixed step per pixel, kept as an
// exact quotient and remainder, so stepping gives the same value as evaluating every pixel.
class PlaneWalker {
 public:
  PlaneWalker(const AttributePlane& plane, int x, int y) : d_(plane.denominator) {
    const Int128 d{d_};
    const Int128 n = plane.a * x + plane.b * y + plane.c;
    q_ = FloorDiv(n, d);
    r_ = static_cast<std::int64_t>(n - q_ * d);
    dq_ = FloorDiv(plane.a, d);
    dr_ = static_cast<std::int64_t>(plane.a - dq_ * d);
  }

  Int128 Value() const { return q_; }

  void Step() {
    q_ += dq_;
    r_ += dr_;
    if (r_ >= d_) {
      r_ -= d_;
      ++q_;
    }
  }

 private:
  std::int64_t d_;
  Int128 q_, dq_;
  std::int64_t r_, dr_;  // 0 <= r_ < d_ and 0 <= dr_ < d_
};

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

}  // namespace

void ShadeSpan(const ShadeState& state, const TriangleSetup& triangle, int y, int begin, int end) {
  std::uint32_t* row = state.target->Row(y);
  PlaneWalker s(triangle.s, begin, y);
  PlaneWalker t(triangle.t, begin, y);
  ColourWalker diffuse(triangle, begin, y);
  for (int x = begin; x < end; ++x) {
    const std::uint32_t texel =
        state.sampler ? state.sampler->Sample(s.Value(), t.Value()) : kOpaqueWhite;
    row[x] = StoredColour(state.target_format, Combine(state.combiner, texel, diffuse.Value()));
    s.Step();
    t.Step();
    diffuse.Step();
  }
}

}  // namespace quorvale::platform
