#include "tools/frames/step_table.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/frames/sha256.h"

namespace quorvale::frames {

namespace {

const char kHeader[] =
    "# sha256: of the 128x128 state as R,G,B bytes, row by row from the top; in_place: the "
    "fraction of pixels with the colour that step 0 has at the same position\n"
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

std::size_t PixelsInPlace(const Image& state, const Image& start) {
  if (state.width != start.width || state.height != start.height) return 0;
  std::size_t same = 0;
  for (std::size_t i = 0; i < state.pixels.size(); ++i) same += state.Rgb(i) == start.Rgb(i);
  return same;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void StepTable::Add(const Image& state) {
  if (rows_.empty()) start_ = state;
  const std::size_t in_place = PixelsInPlace(state, start_);
  const std::size_t total = start_.pixels.size();
  const int step = static_cast<int>(rows_.size());
  if (step > 0 && in_place == total && !return_step_) return_step_ = step;
  const double fraction =
      total == 0 ? 1.0 : static_cast<double>(in_place) / static_cast<double>(total);
  rows_.push_back({Sha256Hex(RgbBytes(state)), fraction});
}

std::string StepTable::Write(const std::string& path) const {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "w"));
  if (file == nullptr) return std::strerror(errno);
  std::fputs(kHeader, file.get());
  for (std::size_t step = 0; step < rows_.size(); ++step) {
    std::fprintf(file.get(), "%zu\t%s\t%.6f\n", step, rows_[step].sha256.c_str(),
                 rows_[step].in_place);
  }
  if (std::ferror(file.get()) != 0 || std::fflush(file.get()) != 0) return std::strerror(errno);
  return {};
}

}  // namespace quorvale::frames
