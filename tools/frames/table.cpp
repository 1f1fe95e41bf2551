#include "tools/frames/table.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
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

// In lower-case hex, of the R, G, B bytes row by row; the alpha byte plays no part in what is
// shown, so it plays none here either. Row by row, so that a large state needs no copy.
std::string Sha256Hex(const Image& state) {
  using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
  const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  bool hashed = context != nullptr && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(state.width) * 3);
  for (int y = 0; hashed && y < state.height; ++y) {
    for (int x = 0; x < state.width; ++x) {
      const std::uint32_t rgb = state.Rgb(static_cast<std::size_t>(y) * state.width + x);
      row[3 * x] = static_cast<std::uint8_t>(rgb >> 16);
      row[3 * x + 1] = static_cast<std::uint8_t>(rgb >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(rgb);
    }
    hashed = EVP_DigestUpdate(context.get(), row.data(), row.size()) == 1;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!hashed || EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return "unavailable";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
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

// Works only on states that began as IdentityPicture: at size 128, the texel at x 3, y 2 counts
// when its colour is 2 * 128 + 3 = 259.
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
  if (step >= first_step_) sha256_.push_back(Sha256Hex(state));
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
  PeriodRenderer renderer(size, 0);  // only the states count here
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
