// Every command a script could install, build or start with, each a stand-in that notes its name
// in a log and fails; found first on PATH, so that a case never gets further than it should.
#pragma once

#include <string>
#include <vector>

#include "tests/tools/run_tool.h"

namespace quorvale::testing {

struct ScriptRun {
  ToolRun tool;
  std::string called;  // the stand-ins that ran
};

// Runs script with args in a scratch folder of its own, with the stand-ins first on PATH.
ScriptRun RunScript(const std::string& script, const std::vector<std::string>& args);

}  // namespace quorvale::testing
