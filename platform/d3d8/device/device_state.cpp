// The device's Set and Get methods for render states, texture stage states, shaders and the
// viewport (which states exist, and their defaults, are in pipeline_state.cpp).
#include <cstdint>

#include "platform/d3d8/device/device.h"
#include "platform/d3d8/objects/pipeline_state.h"

namespace quorvale::d3d8 {
namespace {

// The rectangle must be non-empty and end inside the target, touching its far edges at most: on a
// 640 wide target X 320 with Width 320 fits, and Width 321 does not.
bool ViewportFits(const D3DVIEWPORT8& viewport, const PixelRect& target) {
  // Summed in 64 bits because X and Width are 32-bit: X 0xFFFFFFFF with Width 2 would wrap to 1
  // and pass.
  const std::uint64_t right = std::uint64_t{viewport.X} + viewport.Width;
  const std::uint64_t bottom = std::uint64_t{viewport.Y} + viewport.Height;
  // Written as ranges that must hold, so a NaN depth fails too. MinZ and MaxZ are not compared
  // with each other.
  const bool depth_range = viewport.MinZ >= 0.0f && viewport.MinZ <= 1.0f &&
                           viewport.MaxZ >= 0.0f && viewport.MaxZ <= 1.0f;
  return viewport.Width > 0 && viewport.Height > 0 && depth_range &&
         right <= static_cast<std::uint64_t>(target.right) &&
         bottom <= static_cast<std::uint64_t>(target.bottom);
}

}  // namespace

// Checked against the target bound now. SetRenderTarget puts a full viewport in place of this one,
// so a stored viewport is not carried over to a smaller target.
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
  // State indexes the array directly, so an unknown one must be turned away first.
  if (!IsKnownRenderState(State)) return D3DERR_INVALIDCALL;
  // The value itself is not checked here; PlanDraw gets the whole state and may refuse the draw.
  state_.render[State] = Value;
  return S_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) {
  if (pValue == nullptr || !IsKnownRenderState(State)) return D3DERR_INVALIDCALL;
  *pValue = state_.render[State];
  return S_OK;
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) {
  // Both numbers are array indices. Stage is unsigned, so one upper bound is enough.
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
