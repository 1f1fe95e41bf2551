// The table of steps: a hash of each state, the share of its pixels that are where they started,
// and the first step at which the whole picture is back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/frames/image.h"

namespace quorvale::frames {

class StepTable {
 public:
  // The states in step order, starting with step 0.
  void Add(const Image& state);
  // The first step after 0 whose state equals that of step 0.
  std::optional<int> ReturnStep() const { return return_step_; }
  // Writes steps.tsv; empty, or strerror's reason.
  std::string Write(const std::string& path) const;

 private:
  struct Row {
    std::string sha256;
    double in_place;
  };

  Image start_;
  std::vector<Row> rows_;
  std::optional<int> return_step_;
};

}  // namespace quorvale::frames
