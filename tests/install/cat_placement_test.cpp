// The build puts the project's cat beside the built program, where scripts/run runs it, but a
// cat.bmp of the user's own there (a file or a link) is never written over, nor what a link names.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/tools/run_tool.h"

namespace quorvale::install {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// The two texts must differ, so that the content of bin/cat.bmp tells whether the build replaced
// it.
const char kProjectCat[] = "the project's cat, as it is now";
const char kEarlierCat[] = "the cat an earlier build put there";

struct PlacementCase {
  const char* name;
  // Receives the work folder itself, not bin/, after source.bmp, photo.jpg and an empty bin/ have
  // been made.
  std::function<void(const fs::path& folder)> before;  // what bin/ and the record hold
  std::string after;                                   // what bin/cat.bmp reads as then
  bool kept;                                           // the build says it kept the user's
};

// GoogleTest finds this by argument-dependent lookup and prints a case by its name instead of
// dumping the object's bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class CatPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CatPlacement, NeverWritesOverTheUsersOwn) {
  const testing::ScratchFolder work;
  WriteFile(work.File("source.bmp"), kProjectCat);
  fs::create_directories(work.path() / "bin");
  WriteFile(work.File("photo.jpg"), "the user's photo");
  GetParam().before(work.path());
  // CMake's script mode sees only the definitions given before -P, so the three paths must come
  // first.
  const testing::ToolRun run = testing::RunTool(
      QUORVALE_CMAKE,
      {"-DSOURCE=" + work.File("source.bmp"), "-DDESTINATION=" + work.File("bin/cat.bmp"),
       "-DRECORD=" + work.File("record.bmp"), "-P",
       std::string(QUORVALE_SOURCE_DIR) + "/assets/place_cat.cmake"},
      work.path());
  // Keeping the user's file is no error: the script must exit with 0 in every case.
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Reading follows a link, so in the link case this gives the photo's text.
  EXPECT_EQ(ReadFile(work.File("bin/cat.bmp")), GetParam().after);
  // Catches a copy written through the link, which would change the photo while bin/cat.bmp stayed
  // a link.
  EXPECT_EQ(ReadFile(work.File("photo.jpg")), "the user's photo");
  EXPECT_EQ(run.out.find("Keeping " + work.File("bin/cat.bmp")) != std::string::npos,
            GetParam().kept)
      << run.out;
  // After placing the cat, the record must hold the same bytes, since a later build compares
  // against it to recognise its own copy.
  if (!GetParam().kept) {
    EXPECT_EQ(ReadFile(work.File("record.bmp")), kProjectCat);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatPlacement,
    ::testing::Values(PlacementCase{"NoneYet", [](const fs::path&) {}, kProjectCat, false},
                      PlacementCase{"AnEarlierBuildsCopy",
                                    [](const fs::path& folder) {
                                      // The file equals the record, so it is the build's own copy
                                      // and may be replaced.
                                      WriteFile(folder / "bin/cat.bmp", kEarlierCat);
                                      WriteFile(folder / "record.bmp", kEarlierCat);
                                    },
                                    kProjectCat, false},
                      PlacementCase{"TheSameCatWithoutARecord",
                                    [](const fs::path& folder) {
                                      // With no record, equality with the source is enough:
                                      // nothing is reported as kept, and the record must exist
                                      // afterwards.
                                      WriteFile(folder / "bin/cat.bmp", kProjectCat);
                                    },
                                    kProjectCat, false},
                      PlacementCase{"TheUsersOwnFile",
                                    [](const fs::path& folder) {
                                      // The file matches neither the record nor the source, which
                                      // marks it as the user's.
                                      WriteFile(folder / "bin/cat.bmp", "the user's own cat");
                                      WriteFile(folder / "record.bmp", kEarlierCat);
                                    },
                                    "the user's own cat", true},
                      PlacementCase{"TheUsersLink",
                                    [](const fs::path& folder) {
                                      fs::create_symlink(folder / "photo.jpg",
                                                         folder / "bin/cat.bmp");
                                      // The record equals what the link reads as, so comparing
                                      // contents alone would take the link for an earlier build's
                                      // copy. The case passes only if being a link is enough to
                                      // keep it.
                                      WriteFile(folder / "record.bmp", "the user's photo");
                                    },
                                    "the user's photo", true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvale::install
