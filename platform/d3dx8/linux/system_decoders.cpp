// Linux lends the loader libpng, libjpeg and libwebp for the formats that are not our own.
#include "platform/d3dx8/system_decoders.h"

#include "platform/d3dx8/linux/jpeg_decode.h"
#include "platform/d3dx8/linux/png_decode.h"
#include "platform/d3dx8/linux/webp_decode.h"
#include "platform/d3dx8/picture_sink.h"

namespace quorvale::d3dx8 {

const SystemDecoders kSystemDecoders = {
    .png = DecodePng,
    .jpeg = DecodeJpeg,
    .webp = WholePicture<DecodeWebp>,
};

}  // namespace quorvale::d3dx8
