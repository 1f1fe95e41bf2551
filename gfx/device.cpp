#include "gfx/device.h"

#include <d3d8.h>

#include <cstring>

#include "gfx/globals.h"
#include "gfx/resources.h"

namespace {

// "Direct3D の作成に失敗しました。" ("Creating Direct3D failed."), kept in code page 932 and shown
// through the wide interface, so that it reads right whatever the system's own code page is.
const UINT kShiftJisCodePage = 932;
const char kCreateFailedText[] =
    "Direct3D \x82\xcc\x8d\xec\x90\xac\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81\x42";

// Tried in order, each list ending with 0.
const D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF, static_cast<D3DDEVTYPE>(0)};
const DWORD kBehaviors[] = {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING,
                            D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0};

D3DFORMAT ChooseDepthFormat(const D3DCAPS8& caps, D3DFORMAT displayFormat) {
  const HRESULT hr =
      g_pD3D->CheckDeviceFormat(caps.AdapterOrdinal, caps.DeviceType, displayFormat,
                                D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8);
  return SUCCEEDED(hr) ? D3DFMT_D24S8 : D3DFMT_D16;
}

void FillPresentParams(HWND hwnd, const D3DCAPS8& caps, D3DFORMAT displayFormat) {
  std::memset(&g_PresentParams, 0, sizeof(g_PresentParams));
  g_PresentParams.BackBufferWidth = kWindowSize;
  g_PresentParams.BackBufferHeight = kWindowSize;
  g_PresentParams.BackBufferFormat = displayFormat;
  g_PresentParams.BackBufferCount = 1;
  g_PresentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
  // The loop renders whenever no message waits, so the present must be what holds it to the
  // display's rate; in a window only this swap effect waits for the refresh.
  g_PresentParams.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
  g_PresentParams.hDeviceWindow = hwnd;
  g_PresentParams.Windowed = TRUE;
  g_PresentParams.EnableAutoDepthStencil = TRUE;
  g_PresentParams.AutoDepthStencilFormat = ChooseDepthFormat(caps, displayFormat);
}

void ShowCreateFailedBox() {
  WCHAR text[64];
  WCHAR caption[16];
  if (MultiByteToWideChar(kShiftJisCodePage, 0, kCreateFailedText, -1, text, 64) == 0 ||
      MultiByteToWideChar(kShiftJisCodePage, 0, "MyApp", -1, caption, 16) == 0) {
    MessageBoxA(NULL, kCreateFailedText, "MyApp", MB_ICONERROR);  // no code page 932 here
    return;
  }
  MessageBoxW(NULL, text, caption, MB_ICONERROR);
}

HRESULT CreateDeviceInOrder(HWND hwnd, int firstType, int firstBehavior) {
  for (int type = firstType; kDeviceTypes[type] != 0; ++type) {
    for (int behavior = firstBehavior; kBehaviors[behavior] != 0; ++behavior) {
      const HRESULT hr = g_pD3D->CreateDevice(0, kDeviceTypes[type], hwnd, kBehaviors[behavior],
                                              &g_PresentParams, &g_pDevice);
      if (SUCCEEDED(hr)) return S_OK;
    }
  }
  return E_FAIL;
}

}  // namespace

HRESULT InitDevice(HWND hwnd) {
  g_pD3D = Direct3DCreate8(D3D_SDK_VERSION);
  if (g_pD3D == NULL) {
    ShowCreateFailedBox();
    return E_FAIL;
  }

  D3DDISPLAYMODE mode;
  if (FAILED(g_pD3D->GetAdapterDisplayMode(0, &mode))) return E_FAIL;

  // Cleared first: a failed query is not examined, and zeros then start from the reference
  // device with mixed vertex processing, the most cautious choice.
  D3DCAPS8 caps;
  std::memset(&caps, 0, sizeof(caps));
  g_pD3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);

  FillPresentParams(hwnd, caps, mode.Format);

  const int firstBehavior = caps.VertexShaderVersion < D3DVS_VERSION(1, 0) ? 1 : 0;
  const int firstType = caps.PixelShaderVersion < D3DPS_VERSION(1, 0) ? 1 : 0;
  return CreateDeviceInOrder(hwnd, firstType, firstBehavior);
}

void Teardown() {
  ReleaseSceneResources();
  if (g_pDevice != NULL) {
    g_pDevice->Release();
    g_pDevice = NULL;
  }
  if (g_pD3D != NULL) {
    g_pD3D->Release();
    g_pD3D = NULL;
  }
}
