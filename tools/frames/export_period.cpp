#include "tools/frames/export_period.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/globals.h"
#include "tools/frames/contact_sheet.h"
#include "tools/frames/identity_run.h"
#include "tools/frames/label_font.h"
#include "tools/frames/output_folder.h"
#include "tools/frames/png_out.h"
#include "tools/frames/progress.h"
#include "tools/frames/render_period.h"
#include "tools/frames/step_file_name.h"
#include "tools/frames/step_table.h"

namespace quorvale::frames {

namespace {

int Fail(Progress& progress, const std::string& line) {
  progress.End();
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

std::string ReturnLine(const StepTable& table, int steps) {
  if (const auto step = table.ReturnStep()) return "returns at step " + std::to_string(*step);
  return "did not return within " + std::to_string(steps) + " steps";
}

struct Outputs {
  std::filesystem::path folder;
  ContactSheet& sheet;
  StepTable& table;
  Progress& progress;
  int steps;

  std::string Write(int step, const Image& state, const Image& frame) {
    progress.Show("step " + std::to_string(step) + " of " + std::to_string(steps));
    const std::filesystem::path file = folder / StepFileName(step, steps);
    const std::string error = SavePng(frame, file.string());
    if (!error.empty()) return file.string() + ": " + error;
    table.Add(state);
    return sheet.Add(step, state);
  }

  std::string SaveSheet() {
    progress.Show("steps 0 to " + std::to_string(steps) + " done; writing sheet.png");
    const std::string error = sheet.Save((folder / "sheet.png").string());
    return error.empty() ? error : (folder / "sheet.png").string() + ": " + error;
  }
};

// The user's picture through the program: the frames, the sheet and the table's hashes. Its
// session ends on return, so that the positions can have one of their own.
std::string ExportPicture(const Options& options, const std::filesystem::path& folder,
                          const LabelFont& font, Progress& progress, StepTable& table) {
  // The picture before the folder, so that a wrong picture leaves no empty folder behind.
  PeriodRenderer renderer;
  std::string error = renderer.Start(options.picture);
  if (!error.empty()) return error;
  error = PrepareOutputFolder(folder);
  if (!error.empty()) return options.out + ": cannot write here (" + error + ")";
  ContactSheet sheet(options.steps + 1, static_cast<int>(kMapSize), font);
  if (!sheet.error().empty()) return sheet.error();
  Outputs outputs{folder, sheet, table, progress, options.steps};
  error = renderer.Render(options.steps, [&](int step, const Image& state, const Image& frame) {
    return outputs.Write(step, state, frame);
  });
  return error.empty() ? outputs.SaveSheet() : error;
}

std::string WriteTable(const StepTable& table, const std::vector<double>& in_place,
                       const std::filesystem::path& folder) {
  const std::string file = (folder / "steps.tsv").string();
  const std::string error = table.Write(file, in_place);
  return error.empty() ? error : file + ": " + error;
}

}  // namespace

int ExportPeriod(const Options& options) {
  Progress progress;
  std::error_code ignored;
  // Resolved now: the picture is loaded from another current directory.
  const std::filesystem::path folder = std::filesystem::absolute(options.out, ignored);
  const LabelFont font;
  if (!font.error().empty()) return Fail(progress, font.error());
  StepTable table;
  std::vector<double> in_place;
  std::string error = ExportPicture(options, folder, font, progress, table);
  if (error.empty()) error = TrackPositions(options.steps, progress, in_place);
  if (error.empty()) error = WriteTable(table, in_place, folder);
  if (!error.empty()) return Fail(progress, error);
  progress.End();
  std::printf("wrote %d frame%s, sheet.png and steps.tsv to %s\n%s\n", options.steps + 1,
              options.steps == 0 ? "" : "s", options.out.c_str(),
              ReturnLine(table, options.steps).c_str());
  return 0;
}

}  // namespace quorvale::frames
