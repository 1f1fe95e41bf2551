// quorvale-frames: exports every step of one period of the map through the program's renderer:
// the output folder checked, the frames, the contact sheet, the table and the period's two
// animations written into a run of their own, and that run put in place.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include "tools/frames/animation_frame.h"
#include "tools/frames/frame_timing.h"
#include "tools/frames/frames.h"
#include "tools/frames/leftover_runs.h"
#include "tools/frames/options.h"
#include "tools/frames/output_folder.h"
#include "tools/frames/period_gif.h"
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

int LastShown(const Options& options) { return LastShownStep(options.from, options.steps); }

std::string ReturnLine(const StepTable& table, int steps) {
  if (const auto step = table.ReturnStep()) return "returns at step " + std::to_string(*step);
  if (steps == 0) return "did not return: only step 0 was rendered";
  return "did not return within " + std::to_string(steps) + (steps == 1 ? " step" : " steps");
}

std::string SummaryLine(const Options& options) {
  const int frames = options.steps - options.from + 1;
  const std::string range =
      " (steps " + std::to_string(options.from) + " to " + std::to_string(options.steps) + ")";
  const std::string shown =
      " (steps " + std::to_string(options.from) + " to " + std::to_string(LastShown(options)) + ")";
  const std::string cut = LastShown(options) < options.steps ? shown : "";
  return "wrote " + std::to_string(frames) + (frames == 1 ? " frame" : " frames") +
         (options.from > 0 ? range : "") + ", sheet.png" + cut + ", period.webp" + cut + ", " +
         kPeriodGifName + cut + " and steps.tsv to " + options.out;
}

// 14512 as "14,512".
std::string WithThousands(std::size_t number) {
  std::string digits = std::to_string(number);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

std::string QuantisedLine(const GifColours& colours) {
  return std::string(kPeriodGifName) + ": " + WithThousands(colours.used) + " of " +
         WithThousands(colours.in_run) + " colours, quantised";
}

// The user's picture refused when the run would write over it, before anything else is said
// about the folder it is in.
std::string CheckOutput(const Options& options, OutputTarget& target) {
  const std::string refused = InspectOutput(options.out, target);
  const std::string in_the_way = PictureInTheWay(options.picture, target);
  return in_the_way.empty() ? refused : in_the_way;
}

// A newcomer in the checkout's root has no cat.bmp beside them, but one in assets/.
std::string WithPictureHint(const Options& options, const std::string& error) {
  struct stat info {};
  if (options.picture_given || ::lstat(options.picture.c_str(), &info) == 0 || errno != ENOENT) {
    return error;
  }
  return error + " (give --picture FILE, e.g. assets/cat.bmp)";
}

struct Outputs {
  RunFolder& run;
  ContactSheet& sheet;
  PeriodAnimation& animation;
  PeriodGif& gif;
  StepTable& table;
  Progress& progress;
  const LabelFont& font;
  const Options& options;
  std::optional<int> period;  // for the labels, once known
  GifColours gif_colours{};

  std::string WriteEncoded(const std::string& name, const std::string& encode_error,
                           const Bytes& bytes) {
    if (!encode_error.empty()) {
      return (std::filesystem::path(options.out) / name).string() + ": " + encode_error;
    }
    return run.Write(name, bytes);
  }

  std::string Animate(int step, const Image& shown) {
    if (step > LastShown(options)) return {};
    Image frame = shown;
    if (options.label) {
      const std::string error = DrawLabel(frame, StepLabel(step, period), font);
      if (!error.empty()) return error;
    }
    const std::string error = gif.Add(step, frame);
    return error.empty() ? animation.Add(step, frame) : error;
  }

  std::string Write(int step, const Image& state, const Image& window) {
    progress.Show("step " + std::to_string(step) + " of " + std::to_string(options.steps));
    table.Add(state);
    if (step < options.from) return {};
    const Image shown = PointSampled(window, static_cast<int>(kMapSize) * options.scale);
    Bytes png;
    const std::string encoded = EncodePng(shown, png);
    std::string error = WriteEncoded(StepFileName(step, options.steps), encoded, png);
    if (error.empty()) error = sheet.Add(step, state);
    return error.empty() ? Animate(step, shown) : error;
  }

  std::string WriteSheet() {
    Show("sheet.png");
    Bytes png;
    const std::string encoded = sheet.Encode(png);
    return WriteEncoded(kSheetName, encoded, png);
  }

  std::string WriteAnimations() {
    Show(kPeriodName);
    Bytes bytes;
    std::string encoded = animation.Encode(bytes);
    std::string error = WriteEncoded(kPeriodName, encoded, bytes);
    if (!error.empty()) return error;
    Show(kPeriodGifName);
    encoded = gif.Encode(bytes, gif_colours);
    return WriteEncoded(kPeriodGifName, encoded, bytes);
  }

  void Show(const std::string& name) {
    progress.Show("steps " + std::to_string(options.from) + " to " + std::to_string(options.steps) +
                  " done; writing " + name);
  }
};

// The step at which the picture is back, as the run itself would find it, for the labels to
// name before the run gets there: every 128x128 picture is back within kSheetSpan steps.
std::string FindPeriod(PeriodRenderer& renderer, const Options& options, Progress& progress,
                       std::optional<int>& period) {
  StepTable looks(options.steps + 1);  // no rows, only the return
  const int last = std::min(options.steps, kSheetSpan);
  const std::string error = renderer.Render(last, [&](int step, const Image& state, const Image&) {
    progress.Show("period: step " + std::to_string(step) + " of " + std::to_string(last));
    looks.Add(state);
    return std::string();
  });
  period = looks.ReturnStep();
  return error;
}

// The user's picture through the program: the frames, the sheet, the animations and the table's
// hashes. Its session ends on return, so that the positions can have one of their own.
std::string ExportPicture(const Options& options, const OutputTarget& target,
                          std::optional<RunFolder>& run, const LabelFont& font, Progress& progress,
                          StepTable& table, GifColours& gif_colours) {
  // The picture before the run's folder, so that a wrong picture leaves nothing behind.
  PeriodRenderer renderer;
  std::string error = renderer.Start(options.picture);
  if (!error.empty()) return WithPictureHint(options, error);
  std::optional<int> period;
  if (options.label) error = FindPeriod(renderer, options, progress, period);
  if (!error.empty()) return error;
  run.emplace(target);
  if (!run->error().empty()) return run->error();
  ContactSheet sheet(options.from, LastShown(options), static_cast<int>(kMapSize), font);
  if (!sheet.error().empty()) return sheet.error();
  const int side = static_cast<int>(kMapSize) * options.scale;
  const FrameTiming timing(options.fps);
  PeriodAnimation animation(options.from, LastShown(options), side, side, timing);
  if (!animation.error().empty()) return animation.error();
  PeriodGif gif(options.from, LastShown(options), timing);
  Outputs outputs{*run, sheet, animation, gif, table, progress, font, options, period};
  error = renderer.Render(options.steps, [&](int step, const Image& state, const Image& frame) {
    return outputs.Write(step, state, frame);
  });
  if (error.empty()) error = outputs.WriteSheet();
  if (error.empty()) error = outputs.WriteAnimations();
  gif_colours = outputs.gif_colours;
  return error;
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
  RemoveLeftoverRuns(target.folder.parent_path());
  const LabelFont font;
  if (!font.error().empty()) return Fail(progress, font.error());
  StepTable table(options.from);
  std::vector<double> in_place;
  std::optional<RunFolder> run;
  GifColours gif_colours;
  error = ExportPicture(options, target, run, font, progress, table, gif_colours);
  if (error.empty()) error = FollowPositions(options, progress, in_place);
  if (error.empty()) error = WriteTable(table, in_place, *run);
  if (error.empty()) error = run->Commit();
  if (!error.empty()) return Fail(progress, error);
  progress.End();
  std::printf("%s\n", SummaryLine(options).c_str());
  if (gif_colours.quantised) std::printf("%s\n", QuantisedLine(gif_colours).c_str());
  std::printf("%s\n", ReturnLine(table, options.steps).c_str());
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
  if (parsed.options.version) {
    std::printf("quorvale-frames %s\n", QUORVALE_VERSION);
    return CloseStdout(0);
  }
  return CloseStdout(ExportPeriod(parsed.options));
}
