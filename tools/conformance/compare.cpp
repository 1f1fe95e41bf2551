// Compares what two devices drew in the conformance check, and explains each pixel of the random
// scenes where they differ: is its centre exactly on an edge (a tie that only the fill rule
// decides), and which of the two gave it to the triangle that Direct3D's rules name?
//   quorvale-conformance-compare STAND_IN_FOLDER DEVICE_FOLDER
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/conformance/folder_problem.h"
#include "tools/conformance/scenes.h"
#include "tools/frames/map_size.h"

namespace quorvale::conformance {
namespace {

const char kUsage[] =
    "usage: quorvale-conformance-compare STAND_IN_FOLDER DEVICE_FOLDER\n"
    "Compares what quorvale-conformance left in two folders, one run on the stand-in and one on\n"
    "another Direct3D 8 device: for each of the program's draws, how many pixels differ; for each\n"
    "random scene, where the two differ, whether the pixel's centre lies exactly on an edge and\n"
    "which device gave it to the triangle that Direct3D's top-left rule names.\n"
    "Exit code 0 when the program's draws agree and every file was read, 1 otherwise, 2 when it\n"
    "cannot run (a usage mistake, a missing folder).\n"
    "  --help     this text\n";

// One target as the check saved it: two 32-bit sizes, width first, then width times height 32-bit
// texels, row by row.
struct Dump {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> texels;
};

// False if the file cannot be opened, is too short or claims a side above 4096. That limit is
// tested before the resize, so a garbled header cannot ask for more than 4096 * 4096 * 4 bytes (64
// MiB). After a failure dump may be half filled.
bool Load(const std::string& path, Dump& dump) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::uint32_t size[2] = {0, 0};
  bool read = std::fread(size, sizeof size, 1, file) == 1 && size[0] <= 4096 && size[1] <= 4096;
  if (read) {
    dump.width = size[0];
    dump.height = size[1];
    dump.texels.resize(static_cast<std::size_t>(size[0]) * size[1]);
    read = std::fread(dump.texels.data(), 4, dump.texels.size(), file) == dump.texels.size();
  }
  std::fclose(file);
  return read;
}

// Which triangle's texel a pixel shows; -1 for the cleared black.
int IdOf(std::uint32_t colour) {
  // Undoes the check's colouring, where a triangle's id picks a texel whose column is its red and
  // whose row is its green. 0xFF03022F has red 3 and green 2, so its id is 2 * kTargetSize + 3;
  // blue only follows from those two. Texel (0, 0) is black itself, so id 0 cannot be told from
  // the cleared target.
  if ((colour & 0xFFFFFFu) == 0) return -1;
  return static_cast<int>(((colour >> 8) & 0xFFu) * kTargetSize + ((colour >> 16) & 0xFFu));
}

// Two sums hold: differ = ties + not_ties, and ties = stand_in_right + device_right + neither.
struct Tally {
  int differ = 0, ties = 0, stand_in_right = 0, device_right = 0, neither = 0, not_ties = 0;
  int stand_in_off_rule = 0, device_off_rule = 0;  // over every pixel, agreeing or not
  double farthest_not_tie = 0;                     // from its nearest edge, in pixels
  std::string where;
};

Tally CompareScene(const Scene& scene, const Dump& a, const Dump& b) {
  const std::vector<Triangle> triangles = TrianglesOf(scene);
  Tally tally;
  for (int y = 0; y < kTargetSize; ++y) {
    for (int x = 0; x < kTargetSize; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * kTargetSize + x;
      const int ia = IdOf(a.texels[at]);
      const int ib = IdOf(b.texels[at]);
      const int rule = RuleOwner(triangles, x, y);
      // Counted before agreeing pixels are skipped: where both devices pick the same wrong
      // triangle, differ stays as it is but both of these rise.
      tally.stand_in_off_rule += ia != rule;
      tally.device_off_rule += ib != rule;
      if (ia == ib) continue;
      ++tally.differ;
      if (tally.differ <= 4) {
        tally.where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
      }
      if (!OnAnEdge(triangles, x, y)) {
        ++tally.not_ties;
        // Keeps the worst case: distances of 0.01 and 0.3 leave 0.3, so a small result means that
        // every such difference hugs an edge.
        tally.farthest_not_tie =
            std::max(tally.farthest_not_tie, NearestEdgeDistance(triangles, x, y));
        continue;
      }
      ++tally.ties;
      // The ids differ here, so at most one can match the rule and the order of the tests does not
      // matter. With ids 5 and 7, rule 7 credits the device and rule 9 neither.
      if (ia == rule)
        ++tally.stand_in_right;
      else if (ib == rule)
        ++tally.device_right;
      else
        ++tally.neither;
    }
  }
  return tally;
}

// Both folders' dumps of one target; a file that cannot be read is named on stderr.
bool LoadBoth(const std::string& left, const std::string& right, const std::string& name, Dump& a,
              Dump& b) {
  // The loop goes on after a failure, so two missing files are both named in one run.
  bool loaded = true;
  for (auto [folder, dump] : {std::pair{&left, &a}, std::pair{&right, &b}}) {
    const std::string path = *folder + "/" + name + ".pixels";
    if (!Load(path, *dump)) {
      std::fprintf(stderr, "quorvale-conformance-compare: %s: missing or cut short\n",
                   path.c_str());
      loaded = false;
    }
  }
  return loaded;
}

// Returns -1, and prints no line, when the sizes differ. Alpha is masked out: 0xFF102030 and
// 0x00102030 count as equal.
int ComparePass(const std::string& name, const Dump& a, const Dump& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int differ = 0;
  for (std::size_t i = 0; i < a.texels.size(); ++i) {
    differ += ((a.texels[i] ^ b.texels[i]) & 0xFFFFFFu) != 0;
  }
  std::printf("%-26s %6d\n", name.c_str(), differ);
  return differ;
}

// The program's draws, one line each; false if any differs or could not be read.
bool ComparePrograms(const std::string& left, const std::string& right) {
  bool same = true;
  std::printf("%-26s %6s\n", "program draw", "differ");
  // These must stay the names the check saves under; with a period of 96 they are step1, step48
  // and step96.
  const std::string steps_shown[] = {"step1", "step" + std::to_string(frames::kWindowPeriod / 2),
                                     "step" + std::to_string(frames::kWindowPeriod)};
  for (const std::string& name : {std::string("seed"), steps_shown[0], steps_shown[1],
                                  steps_shown[2], std::string("display")}) {
    Dump a, b;
    if (!LoadBoth(left, right, name, a, b)) {
      same = false;
      continue;
    }
    // ComparePass stands first so that && cannot skip it: its line is printed even after an
    // earlier draw differed.
    same = ComparePass(name, a, b) == 0 && same;
  }
  return same;
}

// The random scenes, one line each; false if any could not be read.
bool CompareScenes(const std::string& left, const std::string& right) {
  bool complete = true;
  std::printf("\n%-26s %6s %5s %8s %8s %7s %8s %9s %9s %9s  %s\n", "scene", "differ", "ties",
              "stand-in", "device", "neither", "not-tie", "(max px", "stand-in", "device",
              "first at");
  std::printf("%-26s %6s %5s %8s %8s %7s %8s %9s %9s %9s\n", "", "", "", "by rule", "by rule", "",
              "", "off edge)", "off rule", "off rule");
  // The triangles are made anew here, not read from the folders, so dumps drawn from another set
  // of scenes would be judged against the wrong edges.
  for (const Scene& scene : MakeScenes()) {
    Dump a, b;
    if (!LoadBoth(left, right, scene.name, a, b) || a.width != kTargetSize ||
        b.width != kTargetSize) {
      // Only an unusable dump clears this; differing pixels are reported in the table and leave it
      // true.
      complete = false;
      continue;
    }
    const Tally t = CompareScene(scene, a, b);
    std::printf("%-26s %6d %5d %8d %8d %7d %8d %9.4f %9d %9d %s\n", scene.name.c_str(), t.differ,
                t.ties, t.stand_in_right, t.device_right, t.neither, t.not_ties, t.farthest_not_tie,
                t.stand_in_off_rule, t.device_off_rule, t.where.c_str());
  }
  return complete;
}

}  // namespace
}  // namespace quorvale::conformance

int main(int argc, char** argv) {
  using namespace quorvale::conformance;
  // Only as the sole argument: with a second one, "--help" is taken for a folder's name.
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr,
                 "quorvale-conformance-compare: two folders needed; usage: "
                 "quorvale-conformance-compare STAND_IN_FOLDER DEVICE_FOLDER (see --help)\n");
    return 2;
  }
  const std::string left = argv[1], right = argv[2];
  // Both folders are checked before any table is begun, and the first problem ends the run.
  for (const std::string& folder : {left, right}) {
    if (const std::string problem = FolderProblem(folder); !problem.empty()) {
      std::fprintf(stderr, "quorvale-conformance-compare: %s\n", problem.c_str());
      return 2;
    }
  }
  const bool same = ComparePrograms(left, right);
  // Run whatever the first result was, so the scenes' table is printed even when the program's
  // draws differ.
  const bool complete = CompareScenes(left, right);
  // A scene that differs in 12 pixels still gives 0 if all else agrees, since devices may settle
  // ties differently.
  return same && complete ? 0 : 1;
}
