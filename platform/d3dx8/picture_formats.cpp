/*
 * Recognises a picture by its contents and runs the decoder that belongs to it. CheckPictureHeader
 * walks a constant table in order, stops at the first row whose sniff accepts the bytes and runs
 * that row's header check. The row it hands back is what DecodeWithFormat takes, so the file need
 * not be sniffed again.
 */
#include "platform/d3dx8/picture_formats.h"

#include <array>
#include <climits>

#include "platform/d3dx8/formats/bmp.h"
#include "platform/d3dx8/formats/bmp_header.h"
#include "platform/d3dx8/formats/dds.h"
#include "platform/d3dx8/formats/gif.h"
#include "platform/d3dx8/formats/pnm.h"
#include "platform/d3dx8/formats/tga.h"
#include "platform/d3dx8/header_check.h"
#include "platform/d3dx8/jpeg_extent.h"

namespace quorvale::d3dx8 {

namespace {

// The last column is a pointer to member: a row names which system decoder it wants, and
// kSystemDecoders itself is read only when a file is decoded.
const std::array kFormats = {
    PictureFormat{"a bitmap", LooksLikeBmp, CheckBmpHeader, DecodeBmp, nullptr},
    PictureFormat{"a PNG picture", HasPngSignature, CheckPngHeader, nullptr, &SystemDecoders::png},
    // Some decoders show a scan cut short, as grey, when an end marker follows the cut.
    PictureFormat{"a JPEG picture", HasJpegSignature, CheckJpegExtent, nullptr,
                  &SystemDecoders::jpeg},
    PictureFormat{"a GIF picture", HasGifSignature, CheckGifHeader, DecodeGif, nullptr},
    PictureFormat{"a WebP picture", HasWebpSignature, CheckWebpHeader, nullptr,
                  &SystemDecoders::webp},
    PictureFormat{"a DDS surface", HasDdsSignature, CheckDdsHeader, WholePicture<DecodeDds>,
                  nullptr},
    PictureFormat{"a Netpbm picture", HasPnmSignature, CheckPnmHeader, WholePicture<DecodePnm>,
                  nullptr},
    // Short data would be read as whatever memory held.
    PictureFormat{"a TGA picture", LooksLikeTga, CheckTgaHeader, WholePicture<DecodeTga>, nullptr},
};

}  // namespace

std::span<const PictureFormat> PictureFormats() { return kFormats; }

LoadStatus CheckPictureHeader(Bytes file, const PictureFormat*& format) {
  if (file.empty()) return NotAPicture("the file is empty");
  if (file.size() > static_cast<std::size_t>(INT_MAX)) return FileTooLarge(file.size(), INT_MAX);
  for (const PictureFormat& candidate : kFormats) {
    if (candidate.sniff(file)) {
      // Set before the check, so format names the row even when the check fails; that failure is
      // final and no later row is tried.
      format = &candidate;
      return candidate.check_header(file);
    }
  }
  return NotAPicture("none of BMP, PNG, JPEG, GIF, WebP, TGA, DDS, PBM, PGM or PPM");
}

LoadStatus DecodeWithFormat(const PictureFormat& format, Bytes file, PictureSink& sink) {
  // For PNG, ours is null and system is &SystemDecoders::png, so this reads kSystemDecoders.png,
  // which may itself be null.
  const Decoder decoder = format.ours != nullptr     ? format.ours
                          : format.system != nullptr ? kSystemDecoders.*format.system
                                                     : nullptr;
  if (decoder == nullptr) return NoSystemDecoder(format.name);
  return decoder(file, sink);
}

}  // namespace quorvale::d3dx8
