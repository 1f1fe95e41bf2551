// The one table of the picture formats the loader knows. A row is a format: what a user calls it,
// how its contents are recognised, the check that reads the size its header declares (and whatever
// else must hold before anything of that size is allocated), and its decoder on each system. A
// format of our own has one decoder for every system; the others take the decoder that the system
// in this build supplies (system_decoders.h), and a system without one refuses the file in one
// line, never handing it to another format's reader.
#pragma once

#include <span>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture_sink.h"
#include "platform/d3dx8/system_decoders.h"

namespace quorvale::d3dx8 {

struct PictureFormat {
  const char* name;  // as a user would say it: "a WebP picture"
  bool (*sniff)(Bytes file);
  LoadStatus (*check_header)(Bytes file);
  Decoder ours;                     // ours on every system, or nullptr
  Decoder SystemDecoders::*system;  // this system's, when it is not ours
};

// In the order they are sniffed: by content, never by name; TGA, which has no signature, last.
std::span<const PictureFormat> PictureFormats();

// Refuses an empty file, one that is none of the formats, and one whose header is wrong, beyond the
// decode budget or promises more data than the file holds; otherwise format is its row.
LoadStatus CheckPictureHeader(Bytes file, const PictureFormat*& format);

// The format's decoder on this system, or the one-line refusal of a system that has none.
LoadStatus DecodeWithFormat(const PictureFormat& format, Bytes file, PictureSink& sink);

}  // namespace quorvale::d3dx8
