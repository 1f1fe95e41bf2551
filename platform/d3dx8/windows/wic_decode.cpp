// Windows lends the loader the Windows Imaging Component for PNG, JPEG, and WebP where its codec
// is installed: once the shared header checks have passed the file, WIC's decoder, converted to
// 32-bit BGRA, which in memory is A8R8G8B8. Every other format is our own, on Windows too.
#include <objbase.h>
#include <wincodec.h>

#include <cstdio>
#include <string>

#include "platform/d3dx8/adopted_ref.h"
#include "platform/d3dx8/inks.h"
#include "platform/d3dx8/picture_sink.h"
#include "platform/d3dx8/system_decoders.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

namespace {

// WIC's objects need COM on this thread; the program itself never starts it, so the loader does,
// for as long as it decodes.
class ComApartment {
 public:
  ComApartment() : started_(SUCCEEDED(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (started_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool started_;
};

std::string Code(HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  return code;
}

LoadStatus DecoderFailure(HRESULT hr, const char* step) {
  if (hr == E_OUTOFMEMORY) return OutOfMemory();
  return NotAPicture(std::string("the decoder could not ") + step + " (error " + Code(hr) + ")");
}

// WIC picks the decoder by content, as the shared checks did.
HRESULT OpenFirstFrame(IWICImagingFactory& factory, Bytes file,
                       AdoptedRef<IWICBitmapFrameDecode>& frame) {
  IWICStream* raw_stream = nullptr;
  HRESULT hr = factory.CreateStream(&raw_stream);
  if (FAILED(hr)) return hr;
  const AdoptedRef<IWICStream> stream(raw_stream);
  // WIC reads but never writes a stream made over memory; its interface takes no const pointer.
  hr =
      stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size()));
  if (FAILED(hr)) return hr;
  IWICBitmapDecoder* raw_decoder = nullptr;
  hr = factory.CreateDecoderFromStream(stream.get(), NULL, WICDecodeMetadataCacheOnDemand,
                                       &raw_decoder);
  if (FAILED(hr)) return hr;
  const AdoptedRef<IWICBitmapDecoder> decoder(raw_decoder);
  IWICBitmapFrameDecode* raw_frame = nullptr;
  hr = decoder->GetFrame(0, &raw_frame);
  frame.reset(raw_frame);
  return hr;
}

LoadStatus CopyAsBgra(IWICImagingFactory& factory, IWICBitmapSource& source, Picture& picture) {
  IWICFormatConverter* raw_converter = nullptr;
  HRESULT hr = factory.CreateFormatConverter(&raw_converter);
  if (FAILED(hr)) return DecoderFailure(hr, "convert the pixels");
  const AdoptedRef<IWICFormatConverter> converter(raw_converter);
  hr = converter->Initialize(&source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, NULL,
                             0.0, WICBitmapPaletteTypeCustom);
  if (FAILED(hr)) return DecoderFailure(hr, "convert the pixels");
  const UINT stride = picture.width * 4;
  const UINT bytes = stride * picture.height;
  hr = converter->CopyPixels(NULL, stride, bytes, reinterpret_cast<BYTE*>(picture.texels.data()));
  if (FAILED(hr)) return DecoderFailure(hr, "read the pixels");
  return Loaded();
}

// How many times smaller a JPEG may be decoded, a power of two, and still cover the texture; WIC's
// JPEG decoder reduces by such factors as it decodes, so the photo never exists at full size.
UINT ReductionFor(bool jpeg, TextureSize own, TextureSize wanted) {
  if (!jpeg) return 1;
  for (UINT factor = 8; factor > 1; factor /= 2) {
    if ((own.width + factor - 1) / factor >= wanted.width &&
        (own.height + factor - 1) / factor >= wanted.height) {
      return factor;
    }
  }
  return 1;
}

// A box filter at these factors, as the decoder's own reduction is.
LoadStatus CopyReduced(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame,
                       Picture& picture) {
  IWICBitmapScaler* raw_scaler = nullptr;
  HRESULT hr = factory.CreateBitmapScaler(&raw_scaler);
  if (FAILED(hr)) return DecoderFailure(hr, "scale the pixels");
  const AdoptedRef<IWICBitmapScaler> scaler(raw_scaler);
  hr = scaler->Initialize(&frame, picture.width, picture.height, WICBitmapInterpolationModeFant);
  if (FAILED(hr)) return DecoderFailure(hr, "scale the pixels");
  return CopyAsBgra(factory, *scaler, picture);
}

// CMYK pixels are turned into colours by our own rule, as on Linux: WIC's converter rounds
// differently.
LoadStatus CopyInks(IWICBitmapFrameDecode& frame, Picture& picture) {
  const UINT stride = picture.width * 4;
  auto* bytes = reinterpret_cast<BYTE*>(picture.texels.data());
  const HRESULT hr = frame.CopyPixels(NULL, stride, stride * picture.height, bytes);
  if (FAILED(hr)) return DecoderFailure(hr, "read the pixels");
  for (std::uint32_t& texel : picture.texels) {
    texel = InkToColour(reinterpret_cast<const std::uint8_t*>(&texel), false);
  }
  return Loaded();
}

// WIC's own code when no installed codec reads the stream.
constexpr HRESULT kNoCodec = static_cast<HRESULT>(0x88982F50);

// What WIC is asked to decode: the name for a system without the codec, and whether it may reduce.
struct WicFormat {
  const char* name;
  bool jpeg;
};

LoadStatus DecodeWithWic(Bytes file, WicFormat kind, const PictureSink& sink, Picture& picture,
                         TextureSize& own) {
  IWICImagingFactory* raw_factory = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&raw_factory));
  if (FAILED(hr)) {
    return OtherFailure("the imaging component is not available (error " + Code(hr) + ")");
  }
  const AdoptedRef<IWICImagingFactory> factory(raw_factory);
  AdoptedRef<IWICBitmapFrameDecode> frame;
  hr = OpenFirstFrame(*factory, file, frame);
  if (hr == kNoCodec) return NoSystemDecoder(kind.name);
  if (FAILED(hr)) return DecoderFailure(hr, "read it");
  hr = frame->GetSize(&own.width, &own.height);
  if (FAILED(hr)) return DecoderFailure(hr, "read its size");
  const LoadStatus size = CheckDeclaredSize(own.width, own.height);
  if (!size.ok()) return size;
  WICPixelFormatGUID format{};
  const bool inks = SUCCEEDED(frame->GetPixelFormat(&format)) &&
                    IsEqualGUID(format, GUID_WICPixelFormat32bppCMYK);
  const UINT factor = inks ? 1 : ReductionFor(kind.jpeg, own, sink.TextureSizeFor(own));
  Picture decoded =
      BlankPicture((own.width + factor - 1) / factor, (own.height + factor - 1) / factor);
  const LoadStatus copied = inks         ? CopyInks(*frame, decoded)
                            : factor > 1 ? CopyReduced(*factory, *frame, decoded)
                                         : CopyAsBgra(*factory, *frame, decoded);
  if (copied.ok()) picture = std::move(decoded);
  return copied;
}

LoadStatus Decode(Bytes file, WicFormat format, PictureSink& sink) {
  Picture picture;
  TextureSize own;
  {
    const ComApartment apartment;
    const LoadStatus status = DecodeWithWic(file, format, sink, picture, own);
    if (!status.ok()) return status;
  }
  return sink.TakePicture(std::move(picture), own);
}

LoadStatus DecodePng(Bytes file, PictureSink& sink) {
  return Decode(file, {"a PNG picture", false}, sink);
}
LoadStatus DecodeJpeg(Bytes file, PictureSink& sink) {
  return Decode(file, {"a JPEG picture", true}, sink);
}
LoadStatus DecodeWebp(Bytes file, PictureSink& sink) {
  return Decode(file, {"a WebP picture", false}, sink);
}

}  // namespace

const SystemDecoders kSystemDecoders = {
    .png = DecodePng,
    .jpeg = DecodeJpeg,
    .webp = DecodeWebp,
};

}  // namespace quorvale::d3dx8
