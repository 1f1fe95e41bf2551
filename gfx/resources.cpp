#include "gfx/resources.h"

#include <d3dx8.h>

#include <cstring>

#include "gfx/fixed_states.h"
#include "gfx/globals.h"

namespace {

const char kPictureFile[] = "cat.bmp";
// Far beyond any folder's name and its wording; only a loader that never stopped filling would
// reach it.
const std::size_t kLongestReason = 1 << 20;

template <class Interface>
void ReleaseAndClear(Interface*& object) {
  if (object != NULL) {
    object->Release();
    object = NULL;
  }
}

HRESULT LoadPicture(IDirect3DDevice8* device) {
  return D3DXCreateTextureFromFileExA(device, kPictureFile, 0, 0, 0, 0, D3DFMT_A8R8G8B8,
                                      D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0,
                                      NULL, NULL, &g_pImageTexture);
}

HRESULT CreateRenderTarget(IDirect3DDevice8* device, int index) {
  HRESULT hr = device->CreateTexture(kMapSize, kMapSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &g_pRenderTexture[index]);
  if (FAILED(hr)) return hr;
  return g_pRenderTexture[index]->GetSurfaceLevel(0, &g_pRenderSurface[index]);
}

// What lives in device memory, or is lost with the device's state: the back buffer, the render
// targets and the fixed states.
HRESULT AcquireDeviceResources(IDirect3DDevice8* device) {
  HRESULT hr = device->GetRenderTarget(&g_pBackBuffer);
  if (FAILED(hr)) return hr;
  for (int index = 0; index < 2; ++index) {
    hr = CreateRenderTarget(device, index);
    if (FAILED(hr)) return hr;
  }
  SetFixedStates(device);
  return S_OK;
}

void ReleaseDeviceResources() {
  ReleaseAndClear(g_pRenderSurface[1]);
  ReleaseAndClear(g_pRenderSurface[0]);
  ReleaseAndClear(g_pRenderTexture[1]);
  ReleaseAndClear(g_pRenderTexture[0]);
  ReleaseAndClear(g_pBackBuffer);
}

}  // namespace

HRESULT InitSceneResources(IDirect3DDevice8* device, SceneStep* failedStep) {
  SceneStep step = kSceneLoadPicture;
  HRESULT hr = LoadPicture(device);
  if (SUCCEEDED(hr)) {
    step = kSceneRenderTargets;
    hr = AcquireDeviceResources(device);
  }
  if (FAILED(hr) && failedStep != NULL) *failedStep = step;
  return hr;
}

void ReleaseSceneResources() {
  ReleaseAndClear(g_pImageTexture);
  ReleaseDeviceResources();
}

HRESULT ResetDeviceAndTargets(IDirect3DDevice8* device, D3DPRESENT_PARAMETERS* params) {
  ReleaseDeviceResources();
  const HRESULT hr = device->Reset(params);
  if (FAILED(hr)) return hr;
  return AcquireDeviceResources(device);  // the managed picture survives a reset
}

// A reason is cut to the buffer without a mark, so one that fills it is asked for again with
// twice the room.
std::string ErrorText(HRESULT hr) {
  std::string reason(256, '\0');
  for (;;) {
    if (FAILED(D3DXGetErrorStringA(hr, &reason[0], static_cast<UINT>(reason.size())))) {
      return "unknown reason";
    }
    const std::size_t length = std::strlen(reason.c_str());
    if (length + 1 < reason.size() || reason.size() >= kLongestReason) {
      reason.resize(length);
      return reason;
    }
    reason.resize(reason.size() * 2);
  }
}
