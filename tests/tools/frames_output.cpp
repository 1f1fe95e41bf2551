/*
 * Turns what a run leaves on disk into values a test can compare: folder listings, pixels, table
 * rows, hashes and tile positions. ReadPicture brings an image file into the Pixels form that
 * RgbSha256 and FindTile take, and snapshots and pictures are hashed by the same helper. No state
 * is kept between calls.
 */
#include "tests/tools/frames_output.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace quorvale::testing {

namespace {

std::string Sha256Hex(const unsigned char* bytes, std::size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes, size, digest, &length, EVP_sha256(), nullptr) != 1) {
    // Records a failure without ending the test; the caller goes on with an empty hash.
    ADD_FAILURE() << "OpenSSL could not compute a SHA-256";
    return {};
  }
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // Two digits and the terminator: byte 10 becomes 0a.
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace

std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    // Links are asked about first, because is_directory follows them and would list a link to a
    // folder as a folder.
    if (entry.is_symlink()) {
      entries[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "/";
    } else {
      const std::string bytes = ReadFile(entry.path());
      entries[name] = std::to_string(bytes.size()) + " bytes, SHA-256 " +
                      Sha256Hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
  }
  return entries;
}

std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

Pixels ReadPicture(const std::filesystem::path& file, bool* opaque) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  SDL_Surface* argb =
      loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(loaded);
  // On failure opaque is left unwritten, so the caller's own initial value stands.
  if (argb == nullptr) return {};
  Pixels picture = Filled(argb->w, argb->h);
  bool all_opaque = true;
  for (int y = 0; y < argb->h; ++y) {
    // pitch counts bytes and may exceed four times the width, so the row is found before the cast
    // to texels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const char*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      all_opaque = all_opaque && (row[x] >> 24) == 0xFF;
      picture.At(x, y) = row[x] | 0xFF000000u;
    }
  }
  SDL_FreeSurface(argb);
  if (opaque != nullptr) *opaque = all_opaque;
  return picture;
}

std::vector<StepRow> ReadStepTable(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<StepRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("step\t", 0) == 0) continue;
    std::istringstream fields(line);
    // A row that ends early keeps the defaults of the fields it lacks, such as -1 for in_place.
    StepRow row;
    fields >> row.step >> row.sha256 >> row.in_place;
    rows.push_back(row);
  }
  return rows;
}

std::string RgbSha256(const Pixels& picture) {
  std::vector<unsigned char> bytes;
  for (const std::uint32_t texel : picture.values) {
    // 0xFF3366CC adds 33, 66, CC; alpha stays out of the hash.
    bytes.push_back(static_cast<unsigned char>(texel >> 16));
    bytes.push_back(static_cast<unsigned char>(texel >> 8));
    bytes.push_back(static_cast<unsigned char>(texel));
  }
  return Sha256Hex(bytes.data(), bytes.size());
}

namespace {

bool TileAt(const Pixels& sheet, const Pixels& tile, int left, int top) {
  for (int y = 0; y < tile.height; ++y) {
    for (int x = 0; x < tile.width; ++x) {
      if (sheet.At(left + x, top + y) != tile.At(x, y)) return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Place> FindTile(const Pixels& sheet, const Pixels& tile) {
  // A sheet 512 wide and a tile 128 wide give left 0 to 384, which keeps TileAt inside the sheet;
  // a tile larger than the sheet gives nullopt.
  for (int top = 0; top + tile.height <= sheet.height; ++top) {
    for (int left = 0; left + tile.width <= sheet.width; ++left) {
      if (TileAt(sheet, tile, left, top)) return Place{left, top};
    }
  }
  return std::nullopt;
}

}  // namespace quorvale::testing
