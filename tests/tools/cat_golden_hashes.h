// SHA-256 of the project's cat.bmp at a few steps of the map, as the frames table hashes a state
// (its R, G, B bytes, row by row, top row first). Worked out once by a short script written apart
// from the program: it parses the 24-bit bottom-up file by hand, applies
// (x, y) -> ((2x + y) mod 128, (x + y) mod 128) to the 128 x 128 texels, and hashes the bytes.
// None of the program's or the tool's code took part, so the tool cannot agree with itself by
// mistake. Change these only with assets/cat.bmp, and by the same independent route.
#pragma once

namespace quorvale::testing {

struct GoldenStep {
  int step;
  const char* sha256;
};

inline constexpr GoldenStep kCatGoldenSteps[] = {
    {0, "e13cc82fe4af88c48a7668a3037ef4da430a236430fd60ecade69b3c9749e505"},
    {1, "2f7c32f030d1d6d3df9ba42c817791c7343a0428f4d70beff82ab128eb5cb542"},
    {48, "715e536ded175c3d28b97245000300edcfb8b490653d3beccfbee51d0277b340"},
    {96, "e13cc82fe4af88c48a7668a3037ef4da430a236430fd60ecade69b3c9749e505"},
};

}  // namespace quorvale::testing
