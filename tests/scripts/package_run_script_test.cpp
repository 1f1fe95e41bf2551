// scripts/package and scripts/run as a user runs them: their usage before anything is installed
// or built, which package is made, and a picture passed on to the program or the frames tool. The
// scripts run from a copy of the checkout's scripts beside stand-ins for the build and its
// programs, which note how they were called.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

// The scripts start these files by name as programs, so they need the execute bit as well as the
// #! line.
void WriteScript(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  WriteFile(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

// A checkout of the scripts alone, its build made of stand-ins, and stand-ins for the commands
// the scripts would install and build with. Each notes "name args" (and the folder it ran in for
// the programs) in the log; what installs fails.
class FakeCheckout {
 public:
  // root_ and log_ are built from folder_, which works because folder_ is declared before them:
  // members are initialized in the order of their declaration, not of this list.
  FakeCheckout() : root_(folder_.path() / "checkout"), log_(folder_.path() / "called") {
    for (const char* script : {"run", "package", "setup.sh"}) {
      fs::create_directories(root_ / "scripts");
      fs::copy_file(fs::path(QUORVALE_SOURCE_DIR) / "scripts" / script, root_ / "scripts" / script);
    }
    const std::string note = "echo \"$(basename \"$0\") $*\" >> '" + log_.string() + "'\n";
    // An attempt to install is both noted and refused, so it can't pass unseen or touch the
    // machine.
    for (const char* command : {"apt-get", "sudo"}) WriteScript(bin() / command, note + "exit 1\n");
    WriteScript(bin() / "cmake", note + "exit 0\n");
    // nproc and dpkg-query answer without a note, so these questions leave no line in the log.
    // dpkg-query calls every package installed, which leaves the scripts nothing to install.
    WriteScript(bin() / "nproc", "echo 1\n");
    WriteScript(bin() / "dpkg-query", "printf 'install ok installed'\n");
    // The fourth argument is the folder to write to: in "cpack --config CPackConfig.cmake -B DIR",
    // $1 is --config, $2 its file, $3 is -B and $4 is DIR. Were the script to pass them in another
    // order, the package would not land in the build folder.
    WriteScript(bin() / "cpack", note + "touch \"$4/quorvale_9.8.7_amd64.deb\"\n");
    const fs::path programs = root_ / "build/default/bin";
    for (const char* program : {"quorvale", "quorvale-frames"}) {
      // These two also note $PWD, since the scripts have to start them in their own folder.
      WriteScript(programs / program,
                  "echo \"$(basename \"$0\") in $PWD: $*\" >> '" + log_.string() + "'\n");
    }
    WriteFile(root_ / "build/default/CMakeCache.txt", "CMAKE_PROJECT_VERSION:STATIC=9.8.7\n");
    // The scripts are started from here, outside the checkout, so they must find their own files
    // without the help of the current folder.
    fs::create_directories(folder_.path() / "user");
  }

  ToolRun Run(const std::string& script, const std::vector<std::string>& args,
              bool display = true) const {
    ToolSetup setup;
    setup.environment = {{"PATH", bin().string() + ":" + std::getenv("PATH")},
                         {"DISPLAY", display ? std::optional<std::string>(":99") : std::nullopt},
                         {"WAYLAND_DISPLAY", std::nullopt}};
    return RunTool((root_ / "scripts" / script).string(), args, User(), setup);
  }
  std::string Called() const { return ReadFile(log_); }
  fs::path User() const { return folder_.path() / "user"; }
  fs::path Root() const { return root_; }

 private:
  fs::path bin() const { return folder_.path() / "bin"; }

  ScratchFolder folder_;
  fs::path root_;
  fs::path log_;
};

// One call that must end with the usage: asked for, with code 0 on stdout, or after a mistake,
// with code 2 on stderr.
struct UsageCase {
  const char* name;
  std::string script;
  std::vector<std::string> args;
  int code;
  std::string first_line;  // of stderr; empty: the usage on stdout
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class ScriptUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ScriptUsage, ComesBeforeAnythingIsInstalledOrBuilt) {
  const FakeCheckout checkout;
  const UsageCase& c = GetParam();
  const ToolRun run = checkout.Run(c.script, c.args);
  // Both scripts' usages open in the same form, as in "usage: scripts/run [", so one check serves
  // them both.
  const std::string usage = "usage: scripts/" + c.script + " [";
  EXPECT_EQ(run.exit_code, c.code);
  if (c.first_line.empty()) {
    EXPECT_EQ(run.out.rfind(usage, 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(c.first_line + "\n" + usage, 0), 0u) << run.err;
  }
  // Not even cmake was called, so the arguments are judged before any work begins.
  EXPECT_EQ(checkout.Called(), "");
}

// Arguments that are too many are quoted together, joined by a space, and not just the first one
// in excess.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptUsage,
    ::testing::Values(
        UsageCase{"PackageHelp", "package", {"--help"}, 0, ""},
        UsageCase{"PackageShortHelp", "package", {"-h"}, 0, ""},
        UsageCase{"PackageOfNoKind", "package", {"deb"}, 2, "scripts/package: no package 'deb'"},
        UsageCase{"TwoPackages",
                  "package",
                  {"linux", "windows"},
                  2,
                  "scripts/package: one package at most, not 'linux windows'"},
        UsageCase{"RunHelp", "run", {"--help"}, 0, ""},
        UsageCase{"RunUnknownOption", "run", {"--fast"}, 2, "scripts/run: unknown option '--fast'"},
        UsageCase{"TwoPictures",
                  "run",
                  {"a.png", "b.png"},
                  2,
                  "scripts/run: one picture at most, not 'a.png b.png'"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PackageScript, LinuxMakesTheDebianPackageWithCPackAndPrintsItsPath) {
  const FakeCheckout checkout;
  const ToolRun run = checkout.Run("package", {"linux"});
  const fs::path build = checkout.Root() / "build/default";
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Stdout holds the path and nothing else, so a caller can take it as it is; whatever else the
  // script has to say must go elsewhere.
  EXPECT_EQ(run.out, (build / "quorvale_9.8.7_amd64.deb").string() + "\n");
  EXPECT_NE(checkout.Called().find("cpack --config CPackConfig.cmake -B " + build.string()),
            std::string::npos)
      << checkout.Called();
}

TEST(RunScript, PassesAPictureNamedFromTheUsersFolderToTheProgram) {
  const FakeCheckout checkout;
  const ToolRun run = checkout.Run("run", {"holiday photo.jpg"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::string bin = (checkout.Root() / "build/default/bin").string();
  // The name is given relative to the user's folder, but the program starts in its own, where it
  // would mean another file. So the script has to make it absolute first: "holiday photo.jpg"
  // arrives as the user folder's path with that name at its end.
  EXPECT_NE(checkout.Called().find("quorvale in " + bin + ": " +
                                   (checkout.User() / "holiday photo.jpg").string() + "\n"),
            std::string::npos)
      << checkout.Called();
}

TEST(RunScript, WithoutAPictureRunsTheProgramOnTheCatBesideIt) {
  const FakeCheckout checkout;
  const ToolRun run = checkout.Run("run", {});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::string bin = (checkout.Root() / "build/default/bin").string();
  // Nothing between the colon and the newline: the program gets no argument at all, and the choice
  // of picture is left to it.
  EXPECT_NE(checkout.Called().find("quorvale in " + bin + ": \n"), std::string::npos)
      << checkout.Called();
}

TEST(RunScript, WithoutADisplayWritesThePicturesPeriodAndNamesEveryFile) {
  const FakeCheckout checkout;
  // False takes DISPLAY away, which turns the script from the program to the frames tool. The
  // picture's path is absolute already and must arrive unchanged.
  const ToolRun run = checkout.Run("run", {"/pictures/cat.png"}, false);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(checkout.Called().find("quorvale-frames in " +
                                   (checkout.Root() / "build/default/bin").string() +
                                   ": --picture /pictures/cat.png --out frames\n"),
            std::string::npos)
      << checkout.Called();
  // The tool was told "--out frames", relative to the folder it ran in; the user, who stands
  // elsewhere, is given the full path.
  EXPECT_EQ(run.out,
            "quorvale: the frames, sheet.png, period.webp, period.gif and steps.tsv are in " +
                (checkout.Root() / "build/default/bin/frames").string() + "\n");
}

// A build folder the presets' generator cannot reuse is made again; one it can is kept, and so is
// one whose cache names no generator at all.
struct BuildFolderCase {
  const char* name;
  // Added after the version line of the cache; empty for a cache that names no generator.
  std::string cache_line;
  bool removed;
};

void PrintTo(const BuildFolderCase& c, std::ostream* os) { *os << c.name; }

class BuildFolderGenerator : public ::testing::TestWithParam<BuildFolderCase> {};

TEST_P(BuildFolderGenerator, DecidesWhetherTheScriptsMakeItAgain) {
  const FakeCheckout checkout;
  const BuildFolderCase& c = GetParam();
  const fs::path build = checkout.Root() / "build/default";
  WriteFile(build / "CMakeCache.txt", "CMAKE_PROJECT_VERSION:STATIC=9.8.7\n" + c.cache_line);
  fs::create_directories(build / "CMakeFiles");
  WriteFile(build / "CMakeFiles/stale.o", "");
  // Makes sure the marker was there to begin with, or its absence later would prove nothing.
  ASSERT_TRUE(fs::exists(build / "CMakeFiles/stale.o"));
  const ToolRun run = checkout.Run("package", {"linux"});
  const std::string said = "was configured for Unix Makefiles; removing it to build with Ninja";
  EXPECT_EQ(fs::exists(build / "CMakeFiles/stale.o"), !c.removed);
  // The message and the removal go together: the folder isn't removed without a word, nor is a
  // removal announced that doesn't happen.
  EXPECT_EQ(run.err.find(said) != std::string::npos, c.removed) << run.err;
  // Configuring happens in all three cases, whether the folder was kept or not.
  EXPECT_NE(checkout.Called().find("cmake --preset default\n"), std::string::npos)
      << checkout.Called();
}

// Only a generator that is named and differs costs the folder; Ninja, or none named, leaves it and
// its marker in place.
INSTANTIATE_TEST_SUITE_P(
    Generators, BuildFolderGenerator,
    ::testing::Values(BuildFolderCase{"UnixMakefiles", "CMAKE_GENERATOR:INTERNAL=Unix Makefiles\n",
                                      true},
                      BuildFolderCase{"Ninja", "CMAKE_GENERATOR:INTERNAL=Ninja\n", false},
                      BuildFolderCase{"NoneNamed", "", false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvale::testing
