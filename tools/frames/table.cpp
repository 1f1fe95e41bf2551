#include "tools/frames/table.h"

#include <openssl/evp.h>

#include <cstdio>
#include <numeric>

#include "tools/frames/program_session.h"

namespace quorvale::frames {

namespace {

std::string Header(int size) {
  const std::string side = std::to_string(size);
  return "# sha256: of the " + side + "x" + side +
         " state as R,G,B bytes, row by row from the top; in_place: the fraction of positions "
         "whose content started there, followed through a picture in which every pixel has a "
         "colour of its own\n"
         "step\tsha256\tin_place\n";
}

// In lower-case hex.
std::string Sha256Hex(const std::vector<std::uint8_t>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    return "unavailable";
  }
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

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

// Every texel's colour is its index y * size + x: however far the map has folded the picture, a
// texel's colour still says where its content started. size * size must stay within the 2^24
// colours of 24 bits, as 2048 * 2048 does.
Image IdentityPicture(int size) {
  Image picture{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
  std::iota(picture.pixels.begin(), picture.pixels.end(), std::uint32_t{0});
  return picture;
}

std::size_t TexelsAtTheirStart(const Image& state) {
  std::size_t at_start = 0;
  for (std::size_t i = 0; i < state.pixels.size(); ++i) at_start += state.Rgb(i) == i;
  return at_start;
}

}  // namespace

void StepTable::Add(const Image& state) {
  const int step = added_++;
  if (step == 0) start_ = state;
  if (step > 0 && !return_step_ && SameRgb(state, start_)) return_step_ = step;
  if (step >= first_step_) sha256_.push_back(Sha256Hex(RgbBytes(state)));
}

std::string StepTable::Text(const std::vector<double>& in_place,
                            std::vector<std::uint8_t>& text) const {
  if (in_place.size() != static_cast<std::size_t>(added_)) {
    return "the positions were not followed for every step";
  }
  std::string table = Header(size_);
  for (std::size_t row = 0; row < sha256_.size(); ++row) {
    const std::size_t step = first_step_ + row;
    char share[32];
    std::snprintf(share, sizeof share, "%.6f", in_place[step]);
    table += std::to_string(step) + "\t" + sha256_[row] + "\t" + share + "\n";
  }
  text.assign(table.begin(), table.end());
  return {};
}

std::string TrackPositions(int size, int steps, const std::function<void(int step)>& shown,
                           std::vector<double>& shares) {
  PeriodRenderer renderer(size, 1);  // only the states count here
  const std::string error = renderer.Start(IdentityPicture(size), "the picture of positions");
  if (!error.empty()) return error;
  shares.clear();
  return renderer.Render(steps, [&](int step, const Image& state, const Image&) {
    shown(step);
    shares.push_back(static_cast<double>(TexelsAtTheirStart(state)) /
                     static_cast<double>(state.pixels.size()));
    return std::string();
  });
}

}  // namespace quorvale::frames
