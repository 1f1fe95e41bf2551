// How long the loader takes over a large photo and how much memory it needs at its peak, each
// measured in a process of its own so that one picture's peak is not another's:
//   quorvale-bench-large-pictures make FOLDER   writes a 48-megapixel JPEG (8000 x 6000, as a
//                                               phone's camera makes them) and a 64-megapixel PNG
//   quorvale-bench-large-pictures load FILE [MAX_TEXTURE]
//                                               loads FILE as the program does, on the default
//                                               device (or one whose largest texture is
//                                               MAX_TEXTURE), and prints the time and the peak RSS
// Goals: the JPEG in under 1.5 s with a peak under 150 MB, the PNG with a peak under 512 MB.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <d3dx8.h>

#include "platform/seams/adapter_seam.h"
#include "tests/support/headless_device.h"

namespace {

// A photo-like picture: smooth gradients and some grain, which compresses as photos do.
void PhotoRow(int width, int y, std::vector<std::uint8_t>& rgb) {
  std::uint32_t noise = 2463534242u ^ static_cast<std::uint32_t>(y);
  for (int x = 0; x < width; ++x) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    const int grain = static_cast<int>(noise & 15) - 8;
    const auto channel = [&](int value) {
      return static_cast<std::uint8_t>(std::clamp(value + grain, 0, 255));
    };
    rgb[3 * x] = channel((x * 255) / width);
    rgb[3 * x + 1] = channel((y * 255) / 6000 % 256);
    rgb[3 * x + 2] = channel(((x + y) / 32) % 2 == 0 ? 200 : 60);
  }
}

bool WriteJpeg(const std::string& path, int width, int height) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);  // 4:2:0, as cameras write
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    PhotoRow(width, y, row);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(out) == 0;
}

bool WritePng(const std::string& path, int width, int height) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    PhotoRow(width, y, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

int Make(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const bool made = WriteJpeg((folder / "photo-48mp.jpg").string(), 8000, 6000) &&
                    WriteJpeg((folder / "photo-6000x4000.jpg").string(), 6000, 4000) &&
                    WritePng((folder / "picture-64mp.png").string(), 8000, 8000);
  if (!made)
    std::fprintf(stderr, "quorvale-bench-large-pictures: cannot write into %s\n", folder.c_str());
  return made ? 0 : 1;
}

long PeakRssKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int Load(const char* file, const char* max_texture) {
  if (max_texture != nullptr) {
    quorvale::seams::AdapterProfile profile;
    profile.max_texture_size = static_cast<DWORD>(std::stoul(max_texture));
    quorvale::seams::SetAdapterProfile(profile);
  }
  IDirect3DDevice8* device = quorvale::testing::CreateHeadlessDevice();
  if (device == nullptr) {
    std::fprintf(stderr, "quorvale-bench-large-pictures: no device\n");
    return 1;
  }
  const long before = PeakRssKib();
  const auto start = std::chrono::steady_clock::now();
  IDirect3DTexture8* texture = nullptr;
  D3DXIMAGE_INFO info{};
  const HRESULT hr = D3DXCreateTextureFromFileExA(device, file, 0, 0, 0, 0, D3DFMT_A8R8G8B8,
                                                  D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                                  D3DX_FILTER_LINEAR, 0, &info, nullptr, &texture);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  char reason[512] = "";
  D3DXGetErrorStringA(hr, reason, sizeof reason);
  D3DSURFACE_DESC desc{};
  if (SUCCEEDED(hr)) texture->GetLevelDesc(0, &desc);
  std::printf("%s: %s, %u x %u -> %u x %u, %.0f ms, peak RSS %.1f MB (%.1f MB before loading)\n",
              file, SUCCEEDED(hr) ? "loaded" : reason, info.Width, info.Height, desc.Width,
              desc.Height, ms, static_cast<double>(PeakRssKib()) / 1024.0,
              static_cast<double>(before) / 1024.0);
  if (texture != nullptr) texture->Release();
  device->Release();
  return SUCCEEDED(hr) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "make") == 0) return Make(argv[2]);
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "load") == 0) {
    return Load(argv[2], argc == 4 ? argv[3] : nullptr);
  }
  std::fprintf(stderr, "usage: %s make FOLDER | load FILE [MAX_TEXTURE]\n", argv[0]);
  return 2;
}
