/*
 * Renders the identity picture and turns each state into one number, the share of texels back at
 * their start.
 */
#include "tools/frames/identity_run.h"

#include "gfx/globals.h"
#include "tools/frames/identity_picture.h"
#include "tools/frames/render_period.h"

namespace quorvale::frames {

std::string TrackPositions(int steps, Progress& progress, std::vector<double>& shares) {
  PeriodRenderer renderer;
  const std::string error =
      renderer.Start(IdentityPicture(static_cast<int>(kMapSize)), "the picture of positions");
  if (!error.empty()) return error;
  shares.clear();
  return renderer.Render(steps, [&](int step, const Image& state, const Image&) {
    progress.Show("positions: step " + std::to_string(step) + " of " + std::to_string(steps));
    // With 128x128 texels, 4,096 of them in place give 4,096 / 16,384 = 0.25.
    shares.push_back(static_cast<double>(TexelsAtTheirStart(state)) /
                     static_cast<double>(state.pixels.size()));
    return std::string();
  });
}

}  // namespace quorvale::frames
