// Arbitrary bytes through the whole loader, as if they were cat.bmp: the program's own arguments on
// the default device, then again on a device that takes only powers of two up to 512, which
// brings in scaling. Any outcome but a crash, a leak or undefined behaviour is fine.
//
// The decoders complain on stderr about every broken input, so the target runs with stderr sent
// to /dev/null (libFuzzer's -close_fd_mask=2, added unless given): libFuzzer's and the
// sanitizers' reports then go to a copy of the real stderr, and none of them is lost.
#include <d3dx8.h>

#include <new>
#include <string_view>
#include <vector>

#include "platform/d3dx8/load_error.h"
#include "platform/d3dx8/texture_from_memory.h"
#include "platform/seams/adapter_seam.h"
#include "tests/support/headless_device.h"

namespace {

using quorvale::d3dx8::AdoptedRef;

AdoptedRef<IDirect3DDevice8> MakeDevice(const quorvale::seams::AdapterProfile& profile) {
  quorvale::seams::SetAdapterProfile(profile);
  IDirect3DDevice8* device = quorvale::testing::CreateHeadlessDevice();
  if (device == nullptr) __builtin_trap();  // nothing can be fuzzed without a device
  quorvale::seams::ResetAdapterProfile();
  return AdoptedRef<IDirect3DDevice8>(device);
}

quorvale::seams::AdapterProfile SmallPow2() {
  quorvale::seams::AdapterProfile profile;
  profile.pow2_textures_only = true;
  profile.max_texture_size = 512;
  return profile;
}

void LoadOnce(IDirect3DDevice8& device, quorvale::d3dx8::Bytes file) {
  using namespace quorvale::d3dx8;
  AdoptedRef<IDirect3DTexture8> texture;
  D3DXIMAGE_INFO info{};
  LoadStatus status;
  try {
    status = TextureFromMemory(device, file, TextureRequest{}, &info, texture);
  } catch (const std::bad_alloc&) {
    status = OutOfMemory();
  }
  KeepLoadOutcome(status);
  char reason[256];
  D3DXGetErrorStringA(status.result, reason, sizeof reason);
  if (status.ok() != (texture != nullptr)) __builtin_trap();
}

}  // namespace

// libFuzzer reads its flags after this returns, so a flag added here counts as given.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> arguments(*argv, *argv + *argc);
  static char quiet[] = "-close_fd_mask=2";
  for (const char* argument : arguments) {
    if (std::string_view(argument).starts_with("-close_fd_mask=")) return 0;
  }
  arguments.insert(arguments.begin() + 1, quiet);
  arguments.push_back(nullptr);
  *argc = static_cast<int>(arguments.size()) - 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const AdoptedRef<IDirect3DDevice8> any_size = MakeDevice({});
  static const AdoptedRef<IDirect3DDevice8> small_pow2 = MakeDevice(SmallPow2());
  const quorvale::d3dx8::Bytes file(data, size);
  LoadOnce(*any_size, file);
  LoadOnce(*small_pow2, file);
  return 0;
}
