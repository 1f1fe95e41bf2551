// Readers of what quorvale-frames writes, and a private folder to run it in.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/pictures.h"

namespace quorvale::testing {

// A fresh folder under the temporary directory, removed with everything in it. It lies inside a
// private folder of its own, so that what is kept beside it (the tool's stdout, stderr and
// TMPDIR) is still the test's own.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path path_;
};

// What a folder holds, to compare before and after a run: each entry by its relative path, a
// file as its size and hash, a link as "-> " and its target, a folder as "/" (and its entries beside it).
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder);
// The names in a folder, without those below it.
std::set<std::string> Names(const std::filesystem::path& folder);
std::string ReadFile(const std::filesystem::path& file);

// A PNG or BMP file as opaque A8R8G8B8; empty when it cannot be read. opaque tells whether the
// file itself had no transparent pixel.
Picture ReadPicture(const std::filesystem::path& file, bool* opaque = nullptr);

struct StepRow {
  int step = -1;
  std::string sha256;
  double in_place = -1;
};
// The rows of steps.tsv, without its comment and header lines.
std::vector<StepRow> ReadStepTable(const std::filesystem::path& file);

// SHA-256 in hex of the picture's R, G, B bytes, row by row.
std::string RgbSha256(const Picture& picture);

struct Place {
  int x;
  int y;
};
// The first place, in reading order, where tile appears whole inside sheet.
std::optional<Place> FindTile(const Picture& sheet, const Picture& tile);

}  // namespace quorvale::testing
