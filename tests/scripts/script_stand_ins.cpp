/*
 * Fills a scratch folder with small shell scripts, one for each listed command name, then runs the
 * script under test there. The scripts share one log, and what it holds after the run becomes the
 * result's called.
 */
#include "tests/scripts/script_stand_ins.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/scratch_folder.h"

namespace quorvale::testing {

namespace fs = std::filesystem;

namespace {

const char* const kCommands[] = {"cmake", "ctest",   "apt-get", "dpkg-query", "sudo",
                                 "nproc", "g++",     "Xvfb",    "xdotool",    "wine",
                                 "zip",   "objdump", "dlltool"};

class StandIns {
 public:
  explicit StandIns(const fs::path& folder);
  std::string Path() const { return bin_.string() + ":" + std::getenv("PATH"); }
  std::string Called() const { return ReadFile(log_); }

 private:
  fs::path bin_;
  fs::path log_;
};

StandIns::StandIns(const fs::path& folder) : bin_(folder / "bin"), log_(folder / "called") {
  fs::create_directory(bin_);
  for (const char* command : kCommands) {
    const fs::path stand_in = bin_ / command;
    WriteFile(stand_in,
              "#!/bin/sh\necho " + std::string(command) + " >> '" + log_.string() + "'\nexit 1\n");
    ::chmod(stand_in.c_str(), 0755);
  }
}

}  // namespace

ScriptRun RunScript(const std::string& script, const std::vector<std::string>& args) {
  // Declared first, so destroyed last; the log has to be read before the return, because the
  // folder's removal takes it along.
  const ScratchFolder folder;
  const StandIns stand_ins(folder.path());
  ToolSetup setup;
  setup.environment = {{"PATH", stand_ins.Path()}};
  ScriptRun run{RunTool(script, args, folder.path(), setup), {}};
  run.called = stand_ins.Called();
  return run;
}

}  // namespace quorvale::testing
