// quorvale-frames: exports every step of one period of the map through the program's renderer.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/frames/export_period.h"
#include "tools/frames/options.h"
#include "tools/frames/signal_cleanup.h"

namespace {

// What went to stdout may still sit in its buffer: a full disk or a closed pipe shows only now.
int CloseStdout(int exit_code) {
  errno = 0;
  const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  const int flush_error = errno;
  if (std::fclose(stdout) == 0 && written) return exit_code;
  const int error = written ? errno : flush_error;
  std::fprintf(stderr, "quorvale-frames: cannot write to stdout (%s)\n",
               error != 0 ? std::strerror(error) : "write error");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvale::frames;
  // Over a file size limit, a write then fails with EFBIG and is reported, instead of the
  // signal ending the run without a word.
  ::signal(SIGXFSZ, SIG_IGN);
  InstallSignalCleanup();
  const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 1;
  }
  if (parsed.options.help) {
    std::fputs(Usage(), stdout);
    return CloseStdout(0);
  }
  return CloseStdout(ExportPeriod(parsed.options));
}
