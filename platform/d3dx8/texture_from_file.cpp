// D3DXCreateTextureFromFileExA: the whole file read into memory, then made into a texture.
#include <d3dx8.h>

#include <new>
#include <vector>

#include "platform/d3dx8/load_error.h"
#include "platform/d3dx8/read_file.h"
#include "platform/d3dx8/texture_from_memory.h"

namespace quorvale::d3dx8 {
namespace {

// Running out of memory anywhere in reading or decoding is turned into a status here, since
// TextureFromMemory may throw and the exported function below has no handler of its own. The
// file's bytes live until TextureFromMemory returns, so the view it takes of them stays valid
// throughout.
LoadStatus LoadTexture(IDirect3DDevice8& device, const char* path, const TextureRequest& request,
                       D3DXIMAGE_INFO* info, AdoptedRef<IDirect3DTexture8>& texture) {
  try {
    std::vector<std::uint8_t> file;
    const LoadStatus status = ReadWholeFile(path, file);
    if (!status.ok()) return status;
    return TextureFromMemory(device, file, request, info, texture);
  } catch (const std::bad_alloc&) {
    texture.reset();
    return OutOfMemory();
  }
}

}  // namespace
}  // namespace quorvale::d3dx8

HRESULT WINAPI D3DXCreateTextureFromFileExA(IDirect3DDevice8* pDevice, LPCSTR pSrcFile, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD /*Filter*/,
                                            DWORD /*MipFilter*/, D3DCOLOR ColorKey,
                                            D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* /*pPalette*/,
                                            IDirect3DTexture8** ppTexture) {
  using namespace quorvale::d3dx8;
  // Cleared before anything can fail, so a caller that ignores the result finds null and not a
  // stale pointer. The guard is needed because the argument check comes only afterwards.
  if (ppTexture != nullptr) *ppTexture = nullptr;
  LoadStatus status;
  AdoptedRef<IDirect3DTexture8> texture;
  if (pDevice == nullptr || pSrcFile == nullptr || ppTexture == nullptr) {
    status = InvalidCall("a device, a file name and a place for the texture are needed");
  } else {
    // Every filter is served by the linear one, which is what the program asks for.
    const TextureRequest request{Width, Height, MipLevels, Usage, Format, Pool, ColorKey};
    status = LoadTexture(*pDevice, pSrcFile, request, pSrcInfo, texture);
  }
  // Kept for success and failure alike, so it has to come before the early return.
  KeepLoadOutcome(status);
  // On failure the caller gets the bare HRESULT and a null texture; past this line the reference
  // is released from its owner and becomes the caller's to release.
  if (!status.ok()) return status.result;
  *ppTexture = texture.release();
  return S_OK;
}
