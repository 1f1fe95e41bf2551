#include "app/frame.h"

#include <d3d8.h>

#include "gfx/globals.h"
#include "gfx/resources.h"
#include "map/renderer.h"

namespace {

const DWORD kLostDeviceWaitMs = 50;

bool g_bDeviceLost = false;  // a present failed; frames wait until the device can be reset

// While the device is lost nothing is drawn. Resetting needs the render targets gone, so they are
// made again after the reset and the map starts over from the seed.
bool DeviceReady() {
  if (!g_bDeviceLost) return true;
  const HRESULT state = g_pDevice->TestCooperativeLevel();
  if (state == D3DERR_DEVICELOST) {
    Sleep(kLostDeviceWaitMs);
    return false;
  }
  if (state == D3DERR_DEVICENOTRESET) {
    RestartMap();
    if (FAILED(ResetDeviceAndTargets(g_pDevice, &g_PresentParams))) {
      Sleep(kLostDeviceWaitMs);
      return false;
    }
  }
  g_bDeviceLost = false;
  return true;
}

}  // namespace

void RenderOneFrame() {
  if (!DeviceReady()) return;
  g_pDevice->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  g_pDevice->BeginScene();
  RenderFrame(g_pDevice);
  g_pDevice->EndScene();
  if (FAILED(g_pDevice->Present(NULL, NULL, NULL, NULL))) g_bDeviceLost = true;
}
