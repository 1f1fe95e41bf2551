// Readers of what quorvale-frames writes.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/pixels.h"
#include "tests/support/scratch_folder.h"

namespace quorvale::testing {

// What a folder holds, to compare before and after a run: each entry by its relative path, a
// file as its size and hash, a link as "-> " and its target, a folder as "/" (and its entries
// beside it).
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder);
// The names in a folder, without those below it.
std::set<std::string> Names(const std::filesystem::path& folder);

// A PNG or BMP file as opaque A8R8G8B8; empty when it cannot be read. opaque tells whether the
// file itself had no transparent pixel.
Pixels ReadPicture(const std::filesystem::path& file, bool* opaque = nullptr);

struct StepRow {
  int step = -1;
  std::string sha256;
  double in_place = -1;
};
// The rows of steps.tsv, without its comment and header lines.
std::vector<StepRow> ReadStepTable(const std::filesystem::path& file);

// SHA-256 in hex of the picture's R, G, B bytes, row by row.
std::string RgbSha256(const Pixels& picture);

struct Place {
  int x;
  int y;
};
// The first place, in reading order, where tile appears whole inside sheet.
std::optional<Place> FindTile(const Pixels& sheet, const Pixels& tile);

}  // namespace quorvale::testing
