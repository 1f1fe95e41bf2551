// Whether a JPEG's compressed data holds every block its frame promises. A decoder fills what a
// cut-short scan leaves out with grey, and an end marker written after the cut hides the cut
// from some of them; walking the scans' codes, without any transform, tells it the same way on
// every system.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"

namespace quorvale::d3dx8 {

// Every encoder's progression stays far below this (libjpeg's own takes 10 scans); each scan of
// a picture at the largest size costs milliseconds, so a file of thousands would stall start-up.
constexpr int kMaxJpegScans = 100;

// For a file with the JPEG signature: refuses a frame beyond the decode budget, a scan whose data
// stops before its last block, and a progression that refines coefficients twice or runs past
// kMaxJpegScans scans. Damage of any other kind is left to the decoder, which names it.
LoadStatus CheckJpegExtent(Bytes file);

}  // namespace quorvale::d3dx8
