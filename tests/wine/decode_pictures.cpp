// Decodes every file of a folder with the program's own call to the loader and writes what level
// 0 of each texture holds, so that two systems' loaders can be compared texel for texel. Built
// from this one source for Windows (run under Wine) and for the Linux stand-in.
//   decode-pictures IN OUT [MAX_TEXTURE]
// A file named "...asked-N-..." is loaded into an N x N texture, which large JPEGs are decoded
// smaller for.
// OUT/NAME.texels: width and height (32 bits each, little-endian), then the A8R8G8B8 texels row by
// row; OUT/NAME.refused: the loader's reason. OUT/device.txt: the device's largest texture. On
// the stand-in, MAX_TEXTURE gives the device that largest texture, to match another device's.
#include <d3d8.h>
#include <d3dx8.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include "platform/seams/adapter_seam.h"
#endif

namespace {

namespace fs = std::filesystem;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

IDirect3DDevice8* OpenDevice(IDirect3D8* d3d) {
  WNDCLASSA windowClass;
  std::memset(&windowClass, 0, sizeof(windowClass));
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(NULL);
  windowClass.lpszClassName = "QuorvaleDecodePictures";
  if (RegisterClassA(&windowClass) == 0) return nullptr;
  HWND hwnd = CreateWindowExA(0, "QuorvaleDecodePictures", "Quorvale decode", WS_CAPTION, 0, 0, 64,
                              64, NULL, NULL, windowClass.hInstance, NULL);
  if (hwnd == NULL) return nullptr;
  D3DDISPLAYMODE mode;
  if (FAILED(d3d->GetAdapterDisplayMode(0, &mode))) return nullptr;
  D3DPRESENT_PARAMETERS params;
  std::memset(&params, 0, sizeof(params));
  params.BackBufferWidth = 64;
  params.BackBufferHeight = 64;
  params.BackBufferFormat = mode.Format;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = hwnd;
  params.Windowed = TRUE;
  IDirect3DDevice8* device = nullptr;
  if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, hwnd, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                               &params, &device))) {
    return nullptr;
  }
  return device;
}

void Put32(std::ofstream& out, std::uint32_t value) {
  const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                         static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  out.write(bytes, 4);
}

bool WriteLevelZero(IDirect3DTexture8* texture, const fs::path& path) {
  D3DSURFACE_DESC desc;
  D3DLOCKED_RECT locked;
  if (FAILED(texture->GetLevelDesc(0, &desc)) ||
      FAILED(texture->LockRect(0, &locked, NULL, D3DLOCK_READONLY))) {
    return false;
  }
  std::ofstream out(path, std::ios::binary);
  Put32(out, desc.Width);
  Put32(out, desc.Height);
  for (UINT y = 0; y < desc.Height; ++y) {
    out.write(
        static_cast<const char*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
        static_cast<std::streamsize>(desc.Width) * 4);
  }
  texture->UnlockRect(0);
  return static_cast<bool>(out);
}

// A file named "...asked-N-..." is loaded into a texture of N x N, as a caller may ask; every
// other with the program's own arguments.
UINT AskedSize(const std::string& name) {
  const std::size_t at = name.find("asked-");
  return at == std::string::npos ? 0 : static_cast<UINT>(std::stoul(name.substr(at + 6)));
}

bool Decode(IDirect3DDevice8* device, const fs::path& file, const fs::path& out) {
  const std::string name = file.filename().string();
  const UINT asked = AskedSize(name);
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = D3DXCreateTextureFromFileExA(
      device, file.string().c_str(), asked, asked, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
      D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, NULL, NULL, &texture);
  if (FAILED(hr)) {
    char reason[512] = "";
    D3DXGetErrorStringA(hr, reason, sizeof reason);
    std::ofstream(out / (name + ".refused")) << reason << "\n";
    return true;
  }
  const bool written = WriteLevelZero(texture, out / (name + ".texels"));
  texture->Release();
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s IN OUT [MAX_TEXTURE]\n", argv[0]);
    return 2;
  }
#ifndef _WIN32
  if (argc == 4) {
    quorvale::seams::AdapterProfile profile;
    profile.max_texture_size = static_cast<DWORD>(std::stoul(argv[3]));
    quorvale::seams::SetAdapterProfile(profile);
  }
#endif
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  IDirect3DDevice8* device = d3d == nullptr ? nullptr : OpenDevice(d3d);
  if (device == nullptr) {
    std::fprintf(stderr, "%s: no Direct3D 8 device\n", argv[0]);
    return 1;
  }
  D3DCAPS8 caps;
  device->GetDeviceCaps(&caps);
  const fs::path out = argv[2];
  fs::create_directories(out);
  std::ofstream(out / "device.txt")
      << std::min(caps.MaxTextureWidth, caps.MaxTextureHeight) << "\n";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(argv[1])) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  int failures = 0;
  for (const fs::path& file : files) {
    if (!Decode(device, file, out)) {
      std::fprintf(stderr, "%s: cannot read back %s\n", argv[0], file.string().c_str());
      ++failures;
    }
  }
  device->Release();
  d3d->Release();
  return failures == 0 ? 0 : 1;
}
