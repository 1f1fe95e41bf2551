/*
 * Turns a run of pictures into a tab-separated table with one row per step. Add hashes each state
 * as it comes and compares it with a kept copy of the first, so the other pictures need not be
 * stored. Text then joins the hashes with shares the caller supplies, matched by index.
 */
#include "tools/frames/step_table.h"

#include <cstdint>
#include <cstdio>

#include "tools/frames/sha256.h"

namespace quorvale::frames {

namespace {

const char kHeader[] =
    "# sha256: of the 128x128 state as R,G,B bytes, row by row from the top; in_place: the "
    "fraction of positions whose content started there, followed through a picture in which "
    "every pixel has a colour of its own\n"
    "step\tsha256\tin_place\n";

// The alpha byte plays no part in what is shown, so it plays none here either.
std::vector<std::uint8_t> RgbBytes(const Image& state) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(state.pixels.size() * 3);
  for (std::size_t i = 0; i < state.pixels.size(); ++i) {
    const std::uint32_t rgb = state.Rgb(i);
    bytes.push_back(static_cast<std::uint8_t>(rgb >> 16));
    bytes.push_back(static_cast<std::uint8_t>(rgb >> 8));
    bytes.push_back(static_cast<std::uint8_t>(rgb));
  }
  return bytes;
}

// Sizes are compared first, so that one index means the same position in both pictures and stays
// within b.
bool SameRgb(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (a.Rgb(i) != b.Rgb(i)) return false;
  }
  return true;
}

}  // namespace

void StepTable::Add(const Image& state) {
  if (sha256_.empty()) start_ = state;
  const int step = static_cast<int>(sha256_.size());
  // Must run before the push, while the hash count is still this state's step number; once set,
  // the return step is kept, so later repeats do not move it.
  if (step > 0 && !return_step_ && SameRgb(state, start_)) return_step_ = step;
  sha256_.push_back(Sha256Hex(RgbBytes(state)));
}

std::string StepTable::Text(const std::vector<double>& in_place,
                            std::vector<std::uint8_t>& text) const {
  // Checked before text is touched, so on a mismatch the caller's buffer keeps its contents.
  if (in_place.size() != sha256_.size()) return "the positions were not followed for every step";
  std::string table = kHeader;
  for (std::size_t step = 0; step < sha256_.size(); ++step) {
    char share[32];
    std::snprintf(share, sizeof share, "%.6f", in_place[step]);
    table += std::to_string(step) + "\t" + sha256_[step] + "\t" + share + "\n";
  }
  text.assign(table.begin(), table.end());
  return {};
}

}  // namespace quorvale::frames
