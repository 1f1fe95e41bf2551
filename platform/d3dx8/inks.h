// CMYK inks turned into a colour, the same way on every system: each colour channel is what its
// ink and the black leave of the paper.
#pragma once

#include <cstdint>

namespace quorvale::d3dx8 {

// cmyk holds cyan, magenta, yellow and black; stored inverted (255 is no ink, as Adobe's writers
// store them) or as amounts of ink.
inline std::uint32_t InkToColour(const std::uint8_t* cmyk, bool inverted) {
  const auto paper = [&](int ink) -> std::uint32_t {
    return inverted ? cmyk[ink] : 255u - cmyk[ink];
  };
  const auto channel = [&](int ink) { return (paper(ink) * paper(3) + 127) / 255; };
  return 0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2);
}

}  // namespace quorvale::d3dx8
