// The table of steps, steps.tsv: a hash of each state, the share of positions whose content is
// back where it started, and the first step at which the whole picture is back. The positions
// are followed as the program itself moves them: a picture in which every texel has a colour of
// its own, folded by the same renderer in a session of its own, with no frames written.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/frames/image.h"
#include "tools/frames/map_size.h"

namespace quorvale::frames {

class StepTable {
 public:
  // A table of the rows from first_step on; the steps before count only for the return.
  explicit StepTable(int first_step = 0, int size = kWindowMapSize)
      : first_step_(first_step), size_(size) {}

  // The states in step order, starting with step 0.
  void Add(const Image& state);
  // The first step after 0 whose state equals that of step 0. A picture with few colours may
  // look the same before every texel is back, and that is what counts here.
  std::optional<int> ReturnStep() const { return return_step_; }
  // The text of steps.tsv with in_place, one share per state from step 0 in the same order;
  // empty, or why there is none.
  std::string Text(const std::vector<double>& in_place, std::vector<std::uint8_t>& text) const;

 private:
  int first_step_;
  int size_;
  int added_ = 0;
  Image start_;
  std::vector<std::string> sha256_;  // from first_step_ on
  std::optional<int> return_step_;
};

// Fills shares with the share of texels at their starting place for steps 0..steps of a map of
// size x size, in step order, telling shown of each step as it goes; empty, or one line for the
// user.
std::string TrackPositions(int size, int steps, const std::function<void(int step)>& shown,
                           std::vector<double>& shares);

}  // namespace quorvale::frames
