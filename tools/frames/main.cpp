// quorvale-frames: exports every step of one period of the map through the program's renderer:
// the output folder checked, the frames, the contact sheet, the table and the period written into
// a run of their own, and that run put in place.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gfx/globals.h"
#include "tools/frames/frames.h"
#include "tools/frames/options.h"
#include "tools/frames/output_folder.h"
#include "tools/frames/period_webp.h"
#include "tools/frames/program_session.h"
#include "tools/frames/run_folder.h"
#include "tools/frames/sheet.h"
#include "tools/frames/signal_cleanup.h"
#include "tools/frames/table.h"

namespace quorvale::frames {
namespace {

// Progress on one line of stderr that rewrites itself, ended with a newline when the work is done
// or given up, so that whatever follows starts on a line of its own. Only on a terminal: in a log
// file the rewritten line would be a pile of records joined by carriage returns.
class Progress {
 public:
  Progress() : on_terminal_(::isatty(STDERR_FILENO) == 1) {}
  ~Progress() { End(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Show(const std::string& text) {
    if (!on_terminal_) return;
    // Spaces cover what is left of a longer line before.
    const int cover = shown_ > text.size() ? static_cast<int>(shown_ - text.size()) : 0;
    std::fprintf(stderr, "\r%s%*s", text.c_str(), cover, "");
    std::fflush(stderr);
    shown_ = text.size() + static_cast<std::size_t>(cover);
  }

  void End() {
    if (shown_ == 0) return;
    std::fputc('\n', stderr);
    shown_ = 0;
  }

 private:
  bool on_terminal_;
  std::size_t shown_ = 0;  // length of the line on screen, 0 when there is none
};

using Bytes = std::vector<std::uint8_t>;

int Fail(Progress& progress, const std::string& line) {
  progress.End();
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

std::string ReturnLine(const StepTable& table, int steps) {
  if (const auto step = table.ReturnStep()) return "returns at step " + std::to_string(*step);
  if (steps == 0) return "did not return: only step 0 was rendered";
  return "did not return within " + std::to_string(steps) + (steps == 1 ? " step" : " steps");
}

std::string SummaryLine(const Options& options) {
  const int frames = options.steps + 1;
  const std::string cut =
      options.steps > kSheetLastStep ? " (steps 0 to " + std::to_string(kSheetLastStep) + ")" : "";
  return "wrote " + std::to_string(frames) + (frames == 1 ? " frame, " : " frames, ") +
         "sheet.png" + cut + ", period.webp" + cut + " and steps.tsv to " + options.out;
}

// The user's picture refused when the run would write over it, before anything else is said
// about the folder it is in.
std::string CheckOutput(const Options& options, OutputTarget& target) {
  const std::string refused = InspectOutput(options.out, target);
  const std::string in_the_way = PictureInTheWay(options.picture, target);
  return in_the_way.empty() ? refused : in_the_way;
}

struct Outputs {
  RunFolder& run;
  ContactSheet& sheet;
  PeriodAnimation& animation;
  StepTable& table;
  Progress& progress;
  const Options& options;

  std::string WriteEncoded(const std::string& name, const std::string& encode_error,
                           const Bytes& bytes) {
    if (!encode_error.empty()) {
      return (std::filesystem::path(options.out) / name).string() + ": " + encode_error;
    }
    return run.Write(name, bytes);
  }

  std::string Write(int step, const Image& state, const Image& frame) {
    progress.Show("step " + std::to_string(step) + " of " + std::to_string(options.steps));
    Bytes png;
    const std::string encoded = EncodePng(frame, png);
    std::string error = WriteEncoded(StepFileName(step, options.steps), encoded, png);
    if (!error.empty()) return error;
    table.Add(state);
    error = sheet.Add(step, state);
    return error.empty() ? animation.Add(step, frame) : error;
  }

  std::string WriteSheet() {
    progress.Show("steps 0 to " + std::to_string(options.steps) + " done; writing sheet.png");
    Bytes png;
    const std::string encoded = sheet.Encode(png);
    return WriteEncoded(kSheetName, encoded, png);
  }

  std::string WriteAnimation() {
    progress.Show("steps 0 to " + std::to_string(options.steps) + " done; writing period.webp");
    Bytes webp;
    const std::string encoded = animation.Encode(webp);
    return WriteEncoded(kPeriodName, encoded, webp);
  }
};

// The user's picture through the program: the frames, the sheet, the period and the table's
// hashes. Its
// session ends on return, so that the positions can have one of their own.
std::string ExportPicture(const Options& options, const OutputTarget& target,
                          std::optional<RunFolder>& run, const LabelFont& font, Progress& progress,
                          StepTable& table) {
  // The picture before the run's folder, so that a wrong picture leaves nothing behind.
  PeriodRenderer renderer;
  std::string error = renderer.Start(options.picture);
  if (!error.empty()) return error;
  run.emplace(target);
  if (!run->error().empty()) return run->error();
  ContactSheet sheet(options.steps, static_cast<int>(kMapSize), font);
  if (!sheet.error().empty()) return sheet.error();
  PeriodAnimation animation(options.steps, static_cast<int>(kWindowSize),
                            static_cast<int>(kWindowSize));
  if (!animation.error().empty()) return animation.error();
  Outputs outputs{*run, sheet, animation, table, progress, options};
  error = renderer.Render(options.steps, [&](int step, const Image& state, const Image& frame) {
    return outputs.Write(step, state, frame);
  });
  if (error.empty()) error = outputs.WriteSheet();
  return error.empty() ? outputs.WriteAnimation() : error;
}

std::string FollowPositions(const Options& options, Progress& progress,
                            std::vector<double>& in_place) {
  return TrackPositions(
      options.steps,
      [&](int step) {
        progress.Show("positions: step " + std::to_string(step) + " of " +
                      std::to_string(options.steps));
      },
      in_place);
}

std::string WriteTable(const StepTable& table, const std::vector<double>& in_place,
                       RunFolder& run) {
  Bytes text;
  const std::string error = table.Text(in_place, text);
  return error.empty() ? run.Write(kTableName, text) : error;
}

// The exit code: 0 when everything was written, 1 after one line on stderr that says why not.
int ExportPeriod(const Options& options) {
  Progress progress;
  OutputTarget target;
  std::string error = CheckOutput(options, target);
  if (!error.empty()) return Fail(progress, error);
  const LabelFont font;
  if (!font.error().empty()) return Fail(progress, font.error());
  StepTable table;
  std::vector<double> in_place;
  std::optional<RunFolder> run;
  error = ExportPicture(options, target, run, font, progress, table);
  if (error.empty()) error = FollowPositions(options, progress, in_place);
  if (error.empty()) error = WriteTable(table, in_place, *run);
  if (error.empty()) error = run->Commit();
  if (!error.empty()) return Fail(progress, error);
  progress.End();
  std::printf("%s\n%s\n", SummaryLine(options).c_str(), ReturnLine(table, options.steps).c_str());
  return 0;
}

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
}  // namespace quorvale::frames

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
