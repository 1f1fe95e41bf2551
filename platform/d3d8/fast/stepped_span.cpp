/*
 * Shades a run of pixels by stepping fixed-point texture coordinates across a texture level. Shade
 * takes the strided route when the constructor found both steps to be whole texels and both ends
 * of the span lie inside the level; otherwise ShadeStepped classifies the t axis and ShadeWithRows
 * the s axis. Each of those switches fixes one index functor as a template argument, so the pixel
 * loop in ShadeAddressed makes no choice of addressing itself.
 */
#include "platform/d3d8/fast/stepped_span.h"

namespace quorvale::d3d8 {
namespace {

// How a span's texel indices along one axis become addresses in the texture.
struct InRange {  // every index of the span is inside [0, size)
  int operator()(std::int64_t i) const { return static_cast<int>(i); }
};
struct Masked {  // wrap of a power-of-two size: the low bits are the true modulo
  int mask;
  // Narrowing keeps the low bits, so negative indices wrap too: with mask 63, -1 becomes 63 and 70
  // becomes 6.
  int operator()(std::int64_t i) const { return static_cast<int>(i) & mask; }
};
struct Addressed {  // anything else: the general addressing
  Addressing mode;
  int size;
  int operator()(std::int64_t i) const { return AddressTexel(mode, i, size); }
};

enum class AxisKind { kInRange, kMasked, kAddressed };

// The coordinate is linear in the pixel number, so testing the first and last pixels covers those
// between. With size 64, a wrapped span from texel 60 to 70 is kMasked; with size 48 it would be
// kAddressed.
AxisKind KindOf(std::int64_t start, std::int64_t step, int count, Addressing mode, int size) {
  // The shift rounds down, not towards zero: half a texel left of the edge is index -1 and so
  // counts as outside.
  const std::int64_t first = start >> kTexelFractionBits;
  const std::int64_t last = (start + (count - 1) * step) >> kTexelFractionBits;
  if (first >= 0 && last >= 0 && first < size && last < size) return AxisKind::kInRange;
  if (mode == Addressing::kWrap && (size & (size - 1)) == 0) return AxisKind::kMasked;
  return AxisKind::kAddressed;
}

struct Span {
  std::uint32_t* out;
  int count;
  std::int64_t s, ds, t, dt;
};

template <class X, class Y>
void ShadeAddressed(const Span& span, const PixelBuffer& level, TexelTransform transform, X x_of,
                    Y y_of) {
  std::int64_t s = span.s;
  std::int64_t t = span.t;
  for (int i = 0; i < span.count; ++i) {
    const int x = x_of(s >> kTexelFractionBits);
    const int y = y_of(t >> kTexelFractionBits);
    span.out[i] = transform.Apply(level.Row(y)[x]);
    s += span.ds;
    t += span.dt;
  }
}

template <class Y>
void ShadeWithRows(const Span& span, const PixelBuffer& level, Addressing u,
                   TexelTransform transform, Y y_of) {
  switch (KindOf(span.s, span.ds, span.count, u, level.width)) {
    case AxisKind::kInRange:
      return ShadeAddressed(span, level, transform, InRange{}, y_of);
    case AxisKind::kMasked:
      return ShadeAddressed(span, level, transform, Masked{level.width - 1}, y_of);
    case AxisKind::kAddressed:
      return ShadeAddressed(span, level, transform, Addressed{u, level.width}, y_of);
  }
}

// The texel indices are monotonic along a span, so its two ends bound them all; a negative index
// is a huge unsigned one.
bool Within(std::int64_t first, std::int64_t last, int size) {
  const auto limit = static_cast<std::uint64_t>(size);
  return static_cast<std::uint64_t>(first) < limit && static_cast<std::uint64_t>(last) < limit;
}

// Four pixels a step: the loads are independent, and the loop's own work is shared by four.
void CopyStrided(std::uint32_t* out, int count, const std::uint32_t* texel, std::ptrdiff_t stride) {
  // Strides are signed: a mirrored span reads backwards through memory, and a stride of 0 repeats
  // one texel.
  const std::ptrdiff_t twice = 2 * stride;
  const std::ptrdiff_t thrice = 3 * stride;
  const std::ptrdiff_t four = 4 * stride;
  std::uint32_t* const end = out + count;
  // The block count is rounded down to a multiple of four: 11 pixels take two blocks here and
  // leave three for the loop below.
  for (std::uint32_t* const end4 = out + (count & ~3); out != end4; out += 4, texel += four) {
    out[0] = texel[0];
    out[1] = texel[stride];
    out[2] = texel[twice];
    out[3] = texel[thrice];
  }
  for (; out != end; ++out, texel += stride) *out = *texel;
}

}  // namespace

// Whole-texel steps are not enough for the strided route, since it does no addressing; a span that
// crosses an edge has to go through ShadeStepped to be wrapped or otherwise addressed.
void SteppedSpanShader::Shade(std::uint32_t* out, int count, std::int64_t s, std::int64_t t) const {
  if (strided_ && Inside(s, t, count)) {
    ShadeStrided(out, count, s, t);
  } else {
    ShadeStepped(out, count, s, t);
  }
}

bool SteppedSpanShader::Inside(std::int64_t s, std::int64_t t, int count) const {
  // The last pixel is count - 1 steps from the first, so a single pixel tests the same point
  // twice.
  const std::int64_t steps = count - 1;
  return Within(s >> kTexelFractionBits, (s + steps * s_step_) >> kTexelFractionBits,
                level_->width) &&
         Within(t >> kTexelFractionBits, (t + steps * t_step_) >> kTexelFractionBits,
                level_->height);
}

void SteppedSpanShader::ShadeStrided(std::uint32_t* out, int count, std::int64_t s,
                                     std::int64_t t) const {
  // Whole-texel steps leave the fraction unchanged, so one shift at the first pixel fixes the
  // index of the rest.
  const std::uint32_t* texel = level_->Row(static_cast<int>(t >> kTexelFractionBits)) +
                               static_cast<std::ptrdiff_t>(s >> kTexelFractionBits);
  if (pass_through_) {
    CopyStrided(out, count, texel, stride_);
    return;
  }
  for (int i = 0; i < count; ++i) out[i] = transform_.Apply(texel[i * stride_]);
}

// The stride folds both steps into one pointer step and relies on rows lying exactly width pixels
// apart. At width 256, one texel down and one to the left gives 255. The level is held by pointer,
// so it must outlive the shader.
SteppedSpanShader::SteppedSpanShader(const Sampler& sampler, TexelTransform transform,
                                     std::int64_t s_step, std::int64_t t_step)
    : level_(sampler.level),
      u_(sampler.u),
      v_(sampler.v),
      transform_(transform),
      pass_through_(transform.keep == ~0u && transform.set == 0),
      s_step_(s_step),
      t_step_(t_step),
      strided_(s_step % kTexelUnit == 0 && t_step % kTexelUnit == 0),
      stride_(static_cast<std::ptrdiff_t>(t_step / kTexelUnit) * sampler.level->width +
              static_cast<std::ptrdiff_t>(s_step / kTexelUnit)) {}

void SteppedSpanShader::ShadeStepped(std::uint32_t* out, int count, std::int64_t s,
                                     std::int64_t t) const {
  const Span span{out, count, s, s_step_, t, t_step_};
  const PixelBuffer& level = *level_;
  switch (KindOf(t, t_step_, count, v_, level.height)) {
    case AxisKind::kInRange:
      return ShadeWithRows(span, level, u_, transform_, InRange{});
    case AxisKind::kMasked:
      return ShadeWithRows(span, level, u_, transform_, Masked{level.height - 1});
    case AxisKind::kAddressed:
      return ShadeWithRows(span, level, u_, transform_, Addressed{v_, level.height});
  }
}

}  // namespace quorvale::d3d8
