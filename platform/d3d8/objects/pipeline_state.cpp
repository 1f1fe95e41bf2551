// The device's settable state: which states exist, their defaults, and the Set and Get methods
// for render states, texture stage states, shaders and the viewport.
#include "platform/d3d8/objects/pipeline_state.h"

#include <algorithm>
#include <cstdint>

#include "platform/d3d8/objects/device.h"

namespace quorvale::d3d8 {
namespace {

constexpr D3DRENDERSTATETYPE kKnownRenderStates[] = {
    D3DRS_ZENABLE,         D3DRS_FILLMODE,      D3DRS_ZWRITEENABLE,
    D3DRS_ALPHATESTENABLE, D3DRS_CULLMODE,      D3DRS_ALPHABLENDENABLE,
    D3DRS_FOGENABLE,       D3DRS_STENCILENABLE, D3DRS_LIGHTING};

constexpr D3DTEXTURESTAGESTATETYPE kKnownStageStates[] = {
    D3DTSS_COLOROP,   D3DTSS_COLORARG1, D3DTSS_COLORARG2,     D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2, D3DTSS_TEXCOORDINDEX, D3DTSS_ADDRESSU,
    D3DTSS_ADDRESSV,  D3DTSS_MAGFILTER, D3DTSS_MINFILTER,     D3DTSS_MIPFILTER};

StageStates DefaultStage(DWORD stage) {
  StageStates states{};
  // Stage 0 modulates the texture with the diffuse colour; every later stage is off.
  states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
  states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
  states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
  states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
  states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
  states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  states[D3DTSS_TEXCOORDINDEX] = stage;
  states[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
  states[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
  states[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
  states[D3DTSS_MINFILTER] = D3DTEXF_POINT;
  states[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
  return states;
}

bool ViewportFits(const D3DVIEWPORT8& viewport, const PixelRect& target) {
  const std::uint64_t right = std::uint64_t{viewport.X} + viewport.Width;
  const std::uint64_t bottom = std::uint64_t{viewport.Y} + viewport.Height;
  const bool depth_range = viewport.MinZ >= 0.0f && viewport.MinZ <= 1.0f &&
                           viewport.MaxZ >= 0.0f && viewport.MaxZ <= 1.0f;
  return viewport.Width > 0 && viewport.Height > 0 && depth_range &&
         right <= static_cast<std::uint64_t>(target.right) &&
         bottom <= static_cast<std::uint64_t>(target.bottom);
}

}  // namespace

bool IsKnownRenderState(D3DRENDERSTATETYPE state) {
  return std::find(std::begin(kKnownRenderStates), std::end(kKnownRenderStates), state) !=
         std::end(kKnownRenderStates);
}

bool IsKnownStageState(D3DTEXTURESTAGESTATETYPE type) {
  return std::find(std::begin(kKnownStageStates), std::end(kKnownStageStates), type) !=
         std::end(kKnownStageStates);
}

PipelineState DefaultPipelineState(bool auto_depth) {
  PipelineState state;
  state.render[D3DRS_ZENABLE] = auto_depth ? D3DZB_TRUE : D3DZB_FALSE;
  state.render[D3DRS_FILLMODE] = D3DFILL_SOLID;
  state.render[D3DRS_ZWRITEENABLE] = TRUE;
  state.render[D3DRS_ALPHATESTENABLE] = FALSE;
  state.render[D3DRS_CULLMODE] = D3DCULL_CCW;
  state.render[D3DRS_ALPHABLENDENABLE] = FALSE;
  state.render[D3DRS_FOGENABLE] = FALSE;
  state.render[D3DRS_STENCILENABLE] = FALSE;
  state.render[D3DRS_LIGHTING] = TRUE;
  for (DWORD stage = 0; stage < kTextureStages; ++stage) state.stages[stage] = DefaultStage(stage);
  return state;
}

D3DVIEWPORT8 FullViewport(UINT width, UINT height) { return {0, 0, width, height, 0.0f, 1.0f}; }

HRESULT Device::SetViewport(const D3DVIEWPORT8* pViewport) {
  if (pViewport == nullptr || !ViewportFits(*pViewport, render_target_->Extent())) {
    return D3DERR_INVALIDCALL;
  }
  state_.viewport = *pViewport;
  return S_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT8* pViewport) {
  if (pViewport == nullptr) return D3DERR_INVALIDCALL;
  *pViewport = state_.viewport;
  return S_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
  if (!IsKnownRenderState(State)) return D3DERR_INVALIDCALL;
  state_.render[State] = Value;
  return S_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) {
  if (pValue == nullptr || !IsKnownRenderState(State)) return D3DERR_INVALIDCALL;
  *pValue = state_.render[State];
  return S_OK;
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) {
  if (Stage >= kTextureStages || !IsKnownStageState(Type)) return D3DERR_INVALIDCALL;
  state_.stages[Stage][Type] = Value;
  return S_OK;
}

HRESULT Device::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) {
  if (pValue == nullptr || Stage >= kTextureStages || !IsKnownStageState(Type)) {
    return D3DERR_INVALIDCALL;
  }
  *pValue = state_.stages[Stage][Type];
  return S_OK;
}

// Any handle is kept; whether a draw can use it is the draw's question.
HRESULT Device::SetVertexShader(DWORD Handle) {
  state_.vertex_shader = Handle;
  return S_OK;
}

HRESULT Device::GetVertexShader(DWORD* pHandle) {
  if (pHandle == nullptr) return D3DERR_INVALIDCALL;
  *pHandle = state_.vertex_shader;
  return S_OK;
}

HRESULT Device::SetPixelShader(DWORD Handle) {
  state_.pixel_shader = Handle;
  return S_OK;
}

HRESULT Device::GetPixelShader(DWORD* pHandle) {
  if (pHandle == nullptr) return D3DERR_INVALIDCALL;
  *pHandle = state_.pixel_shader;
  return S_OK;
}

}  // namespace quorvale::d3d8
