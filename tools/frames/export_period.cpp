#include "tools/frames/export_period.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "gfx/globals.h"
#include "tools/frames/contact_sheet.h"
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

  std::string Finish() {
    progress.Show("steps 0 to " + std::to_string(steps) + " done; writing sheet.png, steps.tsv");
    std::string error = sheet.Save((folder / "sheet.png").string());
    if (!error.empty()) return (folder / "sheet.png").string() + ": " + error;
    error = table.Write((folder / "steps.tsv").string());
    if (!error.empty()) return (folder / "steps.tsv").string() + ": " + error;
    progress.End();
    return {};
  }
};

}  // namespace

int ExportPeriod(const Options& options) {
  Progress progress;
  std::error_code ignored;
  // Resolved now: the picture is loaded from another current directory.
  const std::filesystem::path folder = std::filesystem::absolute(options.out, ignored);
  const LabelFont font;
  if (!font.error().empty()) return Fail(progress, font.error());
  // The picture before the folder, so that a wrong picture leaves no empty folder behind.
  PeriodRenderer renderer;
  std::string error = renderer.Start(options.picture);
  if (!error.empty()) return Fail(progress, error);
  error = PrepareOutputFolder(folder);
  if (!error.empty()) return Fail(progress, options.out + ": cannot write here (" + error + ")");
  ContactSheet sheet(options.steps + 1, static_cast<int>(kMapSize), font);
  if (!sheet.error().empty()) return Fail(progress, sheet.error());
  StepTable table;
  Outputs outputs{folder, sheet, table, progress, options.steps};
  error = renderer.Render(options.steps, [&](int step, const Image& state, const Image& frame) {
    return outputs.Write(step, state, frame);
  });
  if (error.empty()) error = outputs.Finish();
  if (!error.empty()) return Fail(progress, error);
  std::printf("wrote %d frame%s, sheet.png and steps.tsv to %s\n%s\n", options.steps + 1,
              options.steps == 0 ? "" : "s", options.out.c_str(),
              ReturnLine(table, options.steps).c_str());
  return 0;
}

}  // namespace quorvale::frames
