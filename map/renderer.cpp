/*
 * Draws a frame as at most one off-screen pass, a seed or a step, followed by a copy to the back
 * buffer. g_CurrentIndex names the render target that holds the newest map; RenderFrame sets it
 * before the pass, since StepMap and ShowCurrentTarget read it to choose their surfaces.
 * RestartMap only raises a flag, which the next RenderFrame acts on and clears.
 */
#include "map/renderer.h"

#include <mmsystem.h>

#include "gfx/globals.h"
#include "map/geometry.h"

namespace {

void DrawPass(IDirect3DDevice8* device, IDirect3DSurface8* target, IDirect3DSurface8* depth,
              IDirect3DTexture8* source, D3DPRIMITIVETYPE type, UINT triangles,
              const ScreenVertex* vertices) {
  device->SetRenderTarget(target, depth);
  device->SetTexture(0, source);
  device->SetVertexShader(kScreenVertexFvf);
  device->SetPixelShader(0);
  device->DrawPrimitiveUP(type, triangles, vertices, kScreenVertexStride);
}

void SeedFromPicture(IDirect3DDevice8* device) {
  DrawPass(device, g_pRenderSurface[0], NULL, g_pImageTexture, D3DPT_TRIANGLEFAN, 2, SeedQuad);
}

// Reads the target that was current and writes the other, which becomes current.
void StepMap(IDirect3DDevice8* device) {
  DrawPass(device, g_pRenderSurface[g_CurrentIndex], NULL, g_pRenderTexture[1 - g_CurrentIndex],
           D3DPT_TRIANGLELIST, 4, MapPassTriangles);
}

void ShowCurrentTarget(IDirect3DDevice8* device, IDirect3DSurface8* depth) {
  // A pass leaves an off-screen target bound without depth, so the back buffer and its depth
  // surface go back together.
  device->SetRenderTarget(g_pBackBuffer, depth);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTexture(0, g_pRenderTexture[g_CurrentIndex]);
  device->SetVertexShader(kScreenVertexFvf);
  device->SetPixelShader(0);
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, DisplayQuad, kScreenVertexStride);
}

}  // namespace

void RenderFrame(IDirect3DDevice8* device) {
  IDirect3DSurface8* depth = NULL;  // restored on the back buffer; stays null if the query fails
  // Taken before a pass detaches it; the query adds a reference, which the Release below gives
  // back.
  if (FAILED(device->GetDepthStencilSurface(&depth))) depth = NULL;

  const DWORD now = timeGetTime();
  DWORD elapsed = now - g_LastIterationTime;  // unsigned: a wrap of the clock still subtracts right

  if (g_bFirstFrame) {
    elapsed = 0;  // the frame that seeds never steps
    g_LastIterationTime = now;
    g_CurrentIndex = 0;
    SeedFromPicture(device);
  }

  if (elapsed > kIterationIntervalMs) {
    g_CurrentIndex = 1 - g_CurrentIndex;
    // Counting restarts from now, so a long stall yields one step, not a burst to catch up.
    g_LastIterationTime = now;
    StepMap(device);
  }

  ShowCurrentTarget(device, depth);
  if (depth != NULL) {
    depth->Release();
    depth = NULL;
  }

  g_bFirstFrame = false;
}

void RestartMap() { g_bFirstFrame = true; }
