/*
 * Runs the export as a chain of steps that each return an empty string or a reason, and the first
 * reason skips all that follow. The output folder is checked and the font loaded before anything
 * is rendered. One rendering session then feeds the frames, the sheet and the table, a second one
 * measures the positions, and the table is written from both. The run's folder is committed last,
 * so a failed step never reaches the commit.
 */
#include "tools/frames/export_period.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gfx/globals.h"
#include "tools/frames/contact_sheet.h"
#include "tools/frames/identity_run.h"
#include "tools/frames/label_font.h"
#include "tools/frames/output_folder.h"
#include "tools/frames/output_names.h"
#include "tools/frames/png_out.h"
#include "tools/frames/progress.h"
#include "tools/frames/render_period.h"
#include "tools/frames/run_folder.h"
#include "tools/frames/step_table.h"

namespace quorvale::frames {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Ends the progress display before the error line is printed, and gives the exit code that
// ExportPeriod returns.
int Fail(Progress& progress, const std::string& line) {
  progress.End();
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

// A step found by the table wins. A run of 0 steps has wording of its own, since it has no later
// state that could match the first.
std::string ReturnLine(const StepTable& table, int steps) {
  if (const auto step = table.ReturnStep()) return "returns at step " + std::to_string(*step);
  if (steps == 0) return "did not return: only step 0 was rendered";
  return "did not return within " + std::to_string(steps) + (steps == 1 ? " step" : " steps");
}

std::string SummaryLine(const Options& options) {
  // Steps count from 0, so 96 steps make 97 frames. The sheet's range is named only when the sheet
  // stops before the run does: at 96 steps it is plain sheet.png, at 97 it says steps 0 to 96.
  const int frames = options.steps + 1;
  const std::string sheet = options.steps > kSheetLastStep
                                ? "sheet.png (steps 0 to " + std::to_string(kSheetLastStep) + ")"
                                : "sheet.png";
  return "wrote " + std::to_string(frames) + (frames == 1 ? " frame, " : " frames, ") + sheet +
         " and steps.tsv to " + options.out;
}

// The user's picture refused when the run would write over it, before anything else is said
// about the folder it is in.
std::string CheckOutput(const Options& options, OutputTarget& target) {
  // Both checks run even when the first one refuses, and in this order, because the second works
  // on the target passed to the first.
  const std::string refused = InspectOutput(options.out, target);
  const std::string in_the_way = PictureInTheWay(options.picture, target);
  return in_the_way.empty() ? refused : in_the_way;
}

// Holds references only, so it must not outlive the objects ExportPicture builds it from.
struct Outputs {
  RunFolder& run;
  ContactSheet& sheet;
  StepTable& table;
  Progress& progress;
  const Options& options;

  // An encoder's reason does not name the file, so the path is put in front of it here; an error
  // from the run's folder is passed on as it comes.
  std::string WritePng(const std::string& name, const std::string& encode_error, const Bytes& png) {
    if (!encode_error.empty()) {
      return (std::filesystem::path(options.out) / name).string() + ": " + encode_error;
    }
    return run.Write(name, png);
  }

  std::string Write(int step, const Image& state, const Image& frame) {
    progress.Show("step " + std::to_string(step) + " of " + std::to_string(options.steps));
    Bytes png;
    const std::string encoded = EncodePng(frame, png);
    std::string error = WritePng(StepFileName(step, options.steps), encoded, png);
    if (!error.empty()) return error;
    // The table and the sheet take the state, not the window's frame, and only once the frame's
    // own file is written.
    table.Add(state);
    return sheet.Add(step, state);
  }

  std::string WriteSheet() {
    progress.Show("steps 0 to " + std::to_string(options.steps) + " done; writing sheet.png");
    Bytes png;
    const std::string encoded = sheet.Encode(png);
    return WritePng(kSheetName, encoded, png);
  }
};

// The user's picture through the program: the frames, the sheet and the table's hashes. Its
// session ends on return, so that the positions can have one of their own.
std::string ExportPicture(const Options& options, const OutputTarget& target,
                          std::optional<RunFolder>& run, const LabelFont& font, Progress& progress,
                          StepTable& table) {
  // The picture before the run's folder, so that a wrong picture leaves nothing behind.
  PeriodRenderer renderer;
  std::string error = renderer.Start(options.picture);
  if (!error.empty()) return error;
  // Built in the caller's optional, because the folder is still needed for the table and the
  // commit after this function returns.
  run.emplace(target);
  if (!run->error().empty()) return run->error();
  ContactSheet sheet(options.steps, static_cast<int>(kMapSize), font);
  if (!sheet.error().empty()) return sheet.error();
  Outputs outputs{*run, sheet, table, progress, options};
  error = renderer.Render(options.steps, [&](int step, const Image& state, const Image& frame) {
    return outputs.Write(step, state, frame);
  });
  // A sheet is encoded only when every step was rendered and written.
  return error.empty() ? outputs.WriteSheet() : error;
}

std::string WriteTable(const StepTable& table, const std::vector<double>& in_place,
                       RunFolder& run) {
  Bytes text;
  const std::string error = table.Text(in_place, text);
  return error.empty() ? run.Write(kTableName, text) : error;
}

}  // namespace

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
  if (error.empty()) error = TrackPositions(options.steps, progress, in_place);
  // An empty error here means ExportPicture got past its emplace, so run holds a folder.
  if (error.empty()) error = WriteTable(table, in_place, *run);
  if (error.empty()) error = run->Commit();
  if (!error.empty()) return Fail(progress, error);
  progress.End();
  std::printf("%s\n%s\n", SummaryLine(options).c_str(), ReturnLine(table, options.steps).c_str());
  return 0;
}

}  // namespace quorvale::frames
