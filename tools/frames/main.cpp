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
#include "tools/frames/map_size.h"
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

// What the period's first pass gives its sink to stop once the picture is back.
constexpr char kFoundIt[] = "found";

int Fail(Progress& progress, const std::string& line) {
  progress.End();
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

// The steps the sheet and the animations show: from --from, one period of the map at most, and
// no further than where the picture is back, once the run has seen that.
struct Shown {
  int first = 0;
  int sheet_last = 0;
  int animations_last = 0;

  explicit Shown(const Options& options)
      : first(options.from),
        sheet_last(LastShownStep(SheetSpan(options.size), options.from, options.steps)),
        animations_last(LastShownStep(ShownSpan(options.size), options.from, options.steps)) {}

  // A picture back at step 1 never changes: its first step is all there is to show.
  void PictureBackAt(int step) {
    const int last = step == 1 ? first : first + step;
    sheet_last = std::min(sheet_last, last);
    animations_last = std::min(animations_last, last);
  }
};

// Where the picture came back; when that is sooner than the map's own period, that too.
std::string ReturnLine(const StepTable& table, const Options& options) {
  const int steps = options.steps;
  const int period = MapPeriod(options.size);
  if (const auto step = table.ReturnStep()) {
    const std::string line = "returns at step " + std::to_string(*step);
    if (*step == period) return line;
    return line + "; the map's period for " + std::to_string(options.size) + " is " +
           std::to_string(period);
  }
  if (steps == 0) return "did not return: only step 0 was rendered";
  return "did not return within " + std::to_string(steps) + (steps == 1 ? " step" : " steps");
}

// " (steps 5 to 101)" when the file shows fewer steps than were written.
std::string Cut(const Options& options, int last) {
  if (last >= options.steps) return {};
  return " (steps " + std::to_string(options.from) + " to " + std::to_string(last) + ")";
}

std::string SummaryLine(const Options& options, const Shown& shown) {
  const int frames = options.steps - options.from + 1;
  const std::string range =
      " (steps " + std::to_string(options.from) + " to " + std::to_string(options.steps) + ")";
  const std::string sheet = "sheet.png" + Cut(options, shown.sheet_last);
  const std::string animated = Cut(options, shown.animations_last);
  const std::string files =
      options.animations ? sheet + ", period.webp" + animated + ", " + kPeriodGifName + animated
                         : sheet;
  return "wrote " + std::to_string(frames) + (frames == 1 ? " frame" : " frames") +
         (options.from > 0 ? range : "") + ", " + files + " and steps.tsv to " + options.out;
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

// The side of the frames and the animations.
int FrameSide(const Options& options) { return options.size * options.scale; }

// The labels' font, a font of their own at the size the frames take, and their layout, for runs
// with --label.
struct Labels {
  std::optional<LabelFont> font;
  std::optional<LabelLayout> layout;
  std::string error;

  explicit Labels(const Options& options) {
    if (!options.label) return;
    font.emplace();
    if (!font->error().empty()) {
      error = font->error();
      return;
    }
    layout = ChooseLabelLayout(FrameSide(options), std::max(options.steps, MapPeriod(options.size)),
                               *font);
    if (!layout) {
      error = "--label: frames of " + std::to_string(FrameSide(options)) +
              " pixels a side have no room for a readable label; give a larger --scale";
    }
  }
};

struct Outputs {
  RunFolder& run;
  ContactSheet& sheet;
  std::optional<PeriodAnimation>& animation;  // none with --no-animations
  PeriodGif& gif;
  StepTable& table;
  Progress& progress;
  const Labels& labels;
  const Options& options;
  std::optional<int> period;  // for the labels, once known
  Shown shown;
  GifColours gif_colours{};

  std::string WriteEncoded(const std::string& name, const std::string& encode_error,
                           const Bytes& bytes) {
    if (!encode_error.empty()) {
      return (std::filesystem::path(options.out) / name).string() + ": " + encode_error;
    }
    return run.Write(name, bytes);
  }

  std::string Animate(int step, const Image& frame_shown) {
    if (!options.animations || step > shown.animations_last) return {};
    Image frame = frame_shown;
    if (options.label) {
      const std::string error =
          DrawLabel(frame, StepLabel(step, period), *labels.layout, *labels.font);
      if (!error.empty()) return error;
    }
    const std::string error = gif.Add(step, frame);
    return error.empty() ? animation->Add(step, frame) : error;
  }

  // The picture back: nothing after one more period of it is shown.
  void SeeReturn() {
    const auto back = table.ReturnStep();
    if (!back) return;
    shown.PictureBackAt(*back);
    sheet.EndAt(shown.sheet_last);
    if (animation) animation->EndAt(shown.animations_last);
    gif.EndAt(shown.animations_last);
  }

  std::string Write(int step, const Image& state, const Image& window) {
    progress.Show("step " + std::to_string(step) + " of " + std::to_string(options.steps));
    table.Add(state);
    SeeReturn();
    if (step < options.from) return {};
    // A copy only where the frames are another size than the display: a large map's is 16 MB.
    const int side = FrameSide(options);
    const bool as_shown = window.width == side && window.height == side;
    const Image sampled = as_shown ? Image{} : PointSampled(window, side);
    const Image& frame = as_shown ? window : sampled;
    Bytes png;
    const std::string encoded = EncodePng(frame, png);
    std::string error = WriteEncoded(StepFileName(step, options.steps), encoded, png);
    if (!error.empty()) return error;
    sheet.Add(step, state);
    return Animate(step, frame);
  }

  std::string WriteSheet() {
    Show("sheet.png");
    Bytes png;
    const std::string encoded = sheet.Encode(png);
    return WriteEncoded(kSheetName, encoded, png);
  }

  std::string WriteAnimations() {
    if (!options.animations) return {};
    Show(kPeriodName);
    Bytes bytes;
    std::string encoded = animation->Encode(bytes);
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
// name before the run gets there: every picture is back within the map's period.
std::string FindPeriod(PeriodRenderer& renderer, const Options& options, Progress& progress,
                       std::optional<int>& period) {
  StepTable looks(options.steps + 1);  // no rows, only the return
  const int last = std::min(options.steps, MapPeriod(options.size));
  const std::string error = renderer.Render(last, [&](int step, const Image& state, const Image&) {
    progress.Show("period: step " + std::to_string(step) + " of " + std::to_string(last));
    looks.Add(state);
    return looks.ReturnStep() ? std::string(kFoundIt) : std::string();
  });
  period = looks.ReturnStep();
  return error == kFoundIt ? std::string() : error;
}

// The user's picture through the program: the frames, the sheet, the animations and the table's
// hashes. Its session ends on return, so that the positions can have one of their own.
std::string ExportPicture(const Options& options, const OutputTarget& target,
                          std::optional<RunFolder>& run, const LabelFont& sheet_font,
                          const Labels& labels, Progress& progress, StepTable& table,
                          GifColours& gif_colours, Shown& shown) {
  // The picture before the run's folder, so that a wrong picture leaves nothing behind.
  PeriodRenderer renderer(options.size, options.scale);
  std::string error = renderer.Start(options.picture);
  if (!error.empty()) return WithPictureHint(options, error);
  std::optional<int> period;
  if (options.label) error = FindPeriod(renderer, options, progress, period);
  if (!error.empty()) return error;
  run.emplace(target);
  if (!run->error().empty()) return run->error();
  ContactSheet sheet(options.from, shown.sheet_last, SheetTile(options.size), sheet_font);
  const int side = FrameSide(options);
  const FrameTiming timing(options.fps);
  // The encoder keeps canvases of the frame's size: none is made where it would not be used.
  std::optional<PeriodAnimation> animation;
  if (options.animations)
    animation.emplace(options.from, shown.animations_last, side, side, timing);
  if (animation && !animation->error().empty()) return animation->error();
  PeriodGif gif(options.from, shown.animations_last, timing);
  Outputs outputs{*run, sheet, animation, gif, table, progress, labels, options, period, shown};
  error = renderer.Render(options.steps, [&](int step, const Image& state, const Image& frame) {
    return outputs.Write(step, state, frame);
  });
  if (error.empty()) error = outputs.WriteSheet();
  if (error.empty()) error = outputs.WriteAnimations();
  gif_colours = outputs.gif_colours;
  shown = outputs.shown;
  return error;
}

std::string FollowPositions(const Options& options, Progress& progress,
                            std::vector<double>& in_place) {
  return TrackPositions(
      options.size, options.steps,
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
  RemoveLeftoverPictureFolders(PictureFolderBase());
  const LabelFont sheet_font;
  if (!sheet_font.error().empty()) return Fail(progress, sheet_font.error());
  const Labels labels(options);
  if (!labels.error.empty()) return Fail(progress, labels.error);
  StepTable table(options.from, options.size);
  std::vector<double> in_place;
  std::optional<RunFolder> run;
  GifColours gif_colours;
  Shown shown(options);
  error =
      ExportPicture(options, target, run, sheet_font, labels, progress, table, gif_colours, shown);
  if (error.empty()) error = FollowPositions(options, progress, in_place);
  if (error.empty()) error = WriteTable(table, in_place, *run);
  if (error.empty()) error = run->Commit();
  if (!error.empty()) return Fail(progress, error);
  progress.End();
  std::printf("%s\n", SummaryLine(options, shown).c_str());
  if (gif_colours.quantised) std::printf("%s\n", QuantisedLine(gif_colours).c_str());
  std::printf("%s\n", ReturnLine(table, options).c_str());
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
