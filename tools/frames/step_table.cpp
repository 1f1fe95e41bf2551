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

bool SameRgb(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (a.Rgb(i) != b.Rgb(i)) return false;
  }
  return true;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void StepTable::Add(const Image& state) {
  if (sha256_.empty()) start_ = state;
  const int step = static_cast<int>(sha256_.size());
  if (step > 0 && !return_step_ && SameRgb(state, start_)) return_step_ = step;
  sha256_.push_back(Sha256Hex(RgbBytes(state)));
}

std::string StepTable::Write(const std::string& path, const std::vector<double>& in_place) const {
  if (in_place.size() != sha256_.size()) return "the positions were not followed for every step";
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "w"));
  if (file == nullptr) return std::strerror(errno);
  std::fputs(kHeader, file.get());
  for (std::size_t step = 0; step < sha256_.size(); ++step) {
    std::fprintf(file.get(), "%zu\t%s\t%.6f\n", step, sha256_[step].c_str(), in_place[step]);
  }
  if (std::ferror(file.get()) != 0 || std::fflush(file.get()) != 0) return std::strerror(errno);
  return {};
}

}  // namespace quorvale::frames
