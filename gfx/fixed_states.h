// The render states that stay fixed for the whole run: point sampling of the texel colour alone,
// no depth test, no lighting, no blending. The conformance check draws with them too, so that it
// checks the draws the program really makes.
#pragma once

#include <d3d8.h>

inline void SetFixedStates(IDirect3DDevice8* device) {
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
}
