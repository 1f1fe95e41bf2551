// The device conformance check: the same source drawn on the stand-in and on a real Direct3D 8.
// It draws the program's three passes with the program's own tables (seed, 1, 48 and 96 steps,
// the display) and checks them against the mathematics, then draws the random scenes and leaves
// every target it read as a file, so that two devices can be compared pixel by pixel.
//   quorvale-conformance FOLDER      (--help says more)
// Exit code 0 when the program's draws are exact, 1 when they are not, 2 when it cannot run.
#include <d3d8.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/fixed_states.h"
#include "map/geometry.h"
#include "tools/conformance/command_line.h"
#include "tools/conformance/read_back.h"
#include "tools/conformance/scenes.h"
#include "tools/conformance/system_notes.h"
#include "tools/frames/map_size.h"

namespace quorvale::conformance {
namespace {

// Half way through its period the picture shows four small copies of itself: a step worth a look.
constexpr int kHalfPeriod = frames::kWindowPeriod / 2;

struct Device {
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  IDirect3DTexture8* picture = nullptr;
  IDirect3DTexture8* targets[2] = {nullptr, nullptr};
  IDirect3DSurface8* surfaces[2] = {nullptr, nullptr};
  IDirect3DSurface8* back_buffer = nullptr;
};

template <class Interface>
void Release(Interface*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

void ReleaseAll(Device& d) {
  Release(d.back_buffer);
  for (int i = 0; i < 2; ++i) {
    Release(d.surfaces[i]);
    Release(d.targets[i]);
  }
  Release(d.picture);
  Release(d.device);
  Release(d.d3d);
}

// Every texel its own colour, so a texel picked wrongly never goes unseen.
std::uint32_t TexelColour(UINT x, UINT y) {
  return 0xFF000000u | (x << 16) | (y << 8) | ((x * 7 + y * 13) & 0xFFu);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcA(hwnd, message, w, l);
}

HWND MakeWindow() {
  WNDCLASSA windowClass;
  std::memset(&windowClass, 0, sizeof(windowClass));
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(NULL);
  windowClass.lpszClassName = "QuorvaleConformance";
  if (RegisterClassA(&windowClass) == 0) return NULL;
  return CreateWindowExA(0, "QuorvaleConformance", "Quorvale conformance", WS_CAPTION | WS_SYSMENU,
                         0, 0, 600, 600, NULL, NULL, windowClass.hInstance, NULL);
}

bool FillPicture(IDirect3DTexture8* texture) {
  D3DLOCKED_RECT locked;
  if (FAILED(texture->LockRect(0, &locked, NULL, 0))) return false;
  for (UINT y = 0; y < kMapSize; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(locked.pBits) +
                                                 static_cast<std::ptrdiff_t>(y) * locked.Pitch);
    for (UINT x = 0; x < kMapSize; ++x) row[x] = TexelColour(x, y);
  }
  texture->UnlockRect(0);
  return true;
}

// The program's fixed states, and stage 1 off, as the program's display pass sets it.
void SetProgramStates(IDirect3DDevice8* device) {
  SetFixedStates(device);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

bool Open(HWND hwnd, Device& d) {
  d.d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (d.d3d == NULL) return false;
  D3DDISPLAYMODE mode;
  if (FAILED(d.d3d->GetAdapterDisplayMode(0, &mode))) return false;
  D3DPRESENT_PARAMETERS params;
  std::memset(&params, 0, sizeof(params));
  params.BackBufferWidth = kWindowSize;
  params.BackBufferHeight = kWindowSize;
  params.BackBufferFormat = mode.Format;
  params.BackBufferCount = 1;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.hDeviceWindow = hwnd;
  params.Windowed = TRUE;
  if (FAILED(d.d3d->CreateDevice(0, D3DDEVTYPE_HAL, hwnd, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &params, &d.device))) {
    return false;
  }
  if (FAILED(d.device->CreateTexture(kMapSize, kMapSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                     &d.picture)) ||
      !FillPicture(d.picture) || FAILED(d.device->GetRenderTarget(&d.back_buffer))) {
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    if (FAILED(d.device->CreateTexture(kMapSize, kMapSize, 1, D3DUSAGE_RENDERTARGET,
                                       D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &d.targets[i])) ||
        FAILED(d.targets[i]->GetSurfaceLevel(0, &d.surfaces[i]))) {
      return false;
    }
  }
  SetProgramStates(d.device);
  return true;
}

void Draw(Device& d, IDirect3DSurface8* target, IDirect3DTexture8* source, D3DPRIMITIVETYPE type,
          UINT triangles, const ScreenVertex* vertices) {
  d.device->SetRenderTarget(target, NULL);
  d.device->SetTexture(0, source);
  d.device->SetVertexShader(kScreenVertexFvf);
  d.device->BeginScene();
  d.device->DrawPrimitiveUP(type, triangles, vertices, kScreenVertexStride);
  d.device->EndScene();
}

Pixels Expected(int steps) {
  Pixels p{kMapSize, kMapSize, std::vector<std::uint32_t>(kMapSize * kMapSize)};
  for (UINT y = 0; y < kMapSize; ++y) {
    for (UINT x = 0; x < kMapSize; ++x) {
      UINT sx = x, sy = y;  // follow the pixel back through the steps: dst(i,j) = src(2i+j, i+j)
      for (int s = 0; s < steps; ++s) {
        const UINT nx = (2 * sx + sy) % kMapSize;
        sy = (sx + sy) % kMapSize;
        sx = nx;
      }
      p.texels[y * kMapSize + x] = TexelColour(sx, sy);
    }
  }
  return p;
}

// Where the targets are left, and the first one that could not be written there: once one
// fails the run stops, since a comparison would miss it.
struct Output {
  std::string folder;
  std::string failure;  // one line naming the file and the system's reason
};

bool Save(Output& out, const std::string& name, const Pixels& p) {
  const std::string path = out.folder + "/" + name + ".pixels";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr;
  if (written) {
    const std::uint32_t size[2] = {p.width, p.height};
    written = std::fwrite(size, sizeof size, 1, file) == 1 &&
              std::fwrite(p.texels.data(), 4, p.texels.size(), file) == p.texels.size();
    written = std::fclose(file) == 0 && written;
  }
  if (!written) out.failure = path + ": cannot write it (" + std::strerror(errno) + ")";
  return written;
}

// Compares colours only: a back buffer's alpha is undefined.
int Differences(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int count = 0;
  for (std::size_t i = 0; i < a.texels.size(); ++i) {
    count += ((a.texels[i] ^ b.texels[i]) & 0xFFFFFFu) != 0;
  }
  return count;
}

bool CheckPass(Device& d, IDirect3DSurface8* surface, Output& out, const std::string& name,
               const Pixels& expected) {
  Pixels shown;
  if (!ReadBack(d.device, surface, shown)) {
    std::printf("%s\tunreadable\n", name.c_str());
    return false;
  }
  if (!Save(out, name, shown)) return false;
  const int wrong = Differences(shown, expected);
  std::printf("%s\t%d pixels differ from the mathematics\n", name.c_str(), wrong);
  return wrong == 0;
}

Pixels Magnified(const Pixels& p) {
  Pixels big{kWindowSize, kWindowSize, std::vector<std::uint32_t>(kWindowSize * kWindowSize)};
  for (UINT y = 0; y < kWindowSize; ++y) {
    for (UINT x = 0; x < kWindowSize; ++x) {
      big.texels[y * kWindowSize + x] =
          p.texels[(y / frames::kWindowScale) * kMapSize + x / frames::kWindowScale];
    }
  }
  return big;
}

bool ProgramPasses(Device& d, Output& out) {
  Draw(d, d.surfaces[0], d.picture, D3DPT_TRIANGLEFAN, 2, SeedQuad);
  bool exact = CheckPass(d, d.surfaces[0], out, "seed", Expected(0));
  UINT current = 0;
  for (int step = 1; step <= frames::kWindowPeriod && out.failure.empty(); ++step) {
    Draw(d, d.surfaces[1 - current], d.targets[current], D3DPT_TRIANGLELIST, 4, MapPassTriangles);
    current = 1 - current;
    if (step == 1 || step == kHalfPeriod || step == frames::kWindowPeriod) {
      exact =
          CheckPass(d, d.surfaces[current], out, "step" + std::to_string(step), Expected(step)) &&
          exact;
    }
  }
  if (!out.failure.empty()) return false;
  Draw(d, d.back_buffer, d.targets[current], D3DPT_TRIANGLEFAN, 2, DisplayQuad);
  return CheckPass(d, d.back_buffer, out, "display", Magnified(Expected(frames::kWindowPeriod))) &&
         exact;
}

// Each triangle is one flat colour: its three vertices sample the centre of its own texel. A
// fan's vertices are shared between triangles, so a fan is drawn one triangle per call, along
// the same shared spokes.
ScreenVertex VertexAt(Point point, int id) {
  ScreenVertex v;
  v.x = static_cast<float>(point.x) / kSubpixels;
  v.y = static_cast<float>(point.y) / kSubpixels;
  v.z = 0;
  v.rhw = 1;
  v.u = (static_cast<float>(id % kTargetSize) + 0.5f) / kTargetSize;
  v.v = (static_cast<float>(id / kTargetSize) + 0.5f) / kTargetSize;
  return v;
}

void DrawScene(Device& d, const Scene& scene) {
  if (!scene.fan) {
    std::vector<ScreenVertex> vertices;
    for (std::size_t k = 0; k < scene.points.size(); ++k) {
      vertices.push_back(VertexAt(scene.points[k], scene.ids[k / 3]));
    }
    Draw(d, d.surfaces[0], d.picture, D3DPT_TRIANGLELIST, static_cast<UINT>(scene.ids.size()),
         vertices.data());
    return;
  }
  for (std::size_t t = 0; t < scene.ids.size(); ++t) {
    const int id = scene.ids[t];
    const ScreenVertex triangle[3] = {VertexAt(scene.points[0], id),
                                      VertexAt(scene.points[t + 1], id),
                                      VertexAt(scene.points[t + 2], id)};
    Draw(d, d.surfaces[0], d.picture, D3DPT_TRIANGLEFAN, 1, triangle);
  }
}

bool RandomScenes(Device& d, Output& out) {
  bool all_read = true;
  for (const Scene& scene : MakeScenes()) {
    if (!out.failure.empty()) return false;
    d.device->SetRenderTarget(d.surfaces[0], NULL);
    d.device->BeginScene();
    d.device->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0);
    d.device->EndScene();
    DrawScene(d, scene);
    Pixels drawn;
    all_read = ReadBack(d.device, d.surfaces[0], drawn) && Save(out, scene.name, drawn) && all_read;
  }
  return all_read;
}

// The last error as one line: system texts end in a line break.
std::string LastErrorText() {
  char text[256] = "unknown reason";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, GetLastError(),
                 0, text, sizeof(text), NULL);
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace
}  // namespace quorvale::conformance

int main(int argc, char** argv) {
  using namespace quorvale::conformance;
  const CommandLine command_line = ParseCommandLine(argc, argv);
  switch (command_line.command) {
    case Command::kHelp:
      std::fputs(Usage().c_str(), stdout);
      return 0;
    case Command::kVersion:
      std::printf("quorvale-conformance %s\n", QUORVALE_VERSION);
      return 0;
    case Command::kRefuse:
      std::fprintf(stderr, "quorvale-conformance: %s\n", command_line.error.c_str());
      return 2;
    case Command::kRun:
      break;
  }
  HWND hwnd = MakeWindow();
  if (hwnd == NULL) {
    std::fprintf(stderr,
                 "quorvale-conformance: cannot open a window for the Direct3D 8 device: %s%s\n",
                 LastErrorText().c_str(), NoWindowAdvice());
    return 2;
  }
  Device d;
  if (!Open(hwnd, d)) {
    std::fprintf(stderr, "quorvale-conformance: cannot set up a Direct3D 8 device\n");
    ReleaseAll(d);
    return 2;
  }
  Output out{command_line.folder, {}};
  const bool exact = ProgramPasses(d, out);
  const bool read = RandomScenes(d, out);
  ReleaseAll(d);
  DestroyWindow(hwnd);
  if (!out.failure.empty()) {
    std::fprintf(stderr, "quorvale-conformance: %s\n", out.failure.c_str());
    return 2;
  }
  if (!read) std::fprintf(stderr, "quorvale-conformance: a random scene could not be read\n");
  return exact && read ? 0 : 1;
}
