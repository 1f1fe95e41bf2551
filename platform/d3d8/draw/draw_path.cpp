/*
 * Keeps two process-wide values shared by the device and the tests: the switch that tests set, and
 * the path that the device last noted.
 */
#include "platform/d3d8/draw/draw_path.h"

namespace quorvale::d3d8 {
namespace {

bool g_general_only = false;
seams::DrawPath g_last_path = seams::DrawPath::kNone;

}  // namespace

bool GeneralPathOnly() { return g_general_only; }
void NoteDrawPath(seams::DrawPath path) { g_last_path = path; }

}  // namespace quorvale::d3d8

namespace quorvale::seams {

void UseGeneralPathOnly(bool general_only) { d3d8::g_general_only = general_only; }
DrawPath LastDrawPath() { return d3d8::g_last_path; }

}  // namespace quorvale::seams
