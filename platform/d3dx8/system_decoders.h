// The decoders a system lends the loader for the formats that are not our own. Each system's
// folder defines kSystemDecoders once (linux/, windows/, and any other system beside them); a
// member left nullptr means that system has no decoder for the format, and the file is refused.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"

namespace quorvale::d3dx8 {

class PictureSink;

// Decodes a file that its format's header check has passed into sink.
using Decoder = LoadStatus (*)(Bytes file, PictureSink& sink);

struct SystemDecoders {
  Decoder png = nullptr;
  Decoder jpeg = nullptr;
  Decoder webp = nullptr;
};

extern const SystemDecoders kSystemDecoders;

}  // namespace quorvale::d3dx8
