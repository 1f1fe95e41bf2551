#include "platform/d3d8/draw/draw_path.h"

namespace quorvale::platform {
namespace {

bool g_general_only = false;
seams::DrawPath g_last_path = seams::DrawPath::kNone;

}  // namespace

bool GeneralPathOnly() { return g_general_only; }
void NoteDrawPath(seams::DrawPath path) { g_last_path = path; }

}  // namespace quorvale::platform

namespace quorvale::seams {

void UseGeneralPathOnly(bool general_only) { platform::g_general_only = general_only; }
DrawPath LastDrawPath() { return platform::g_last_path; }

}  // namespace quorvale::seams
