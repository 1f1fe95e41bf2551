// The device's settable state as plain values: render states, texture stage states, viewport and
// shaders, with the defaults a freshly created or reset device starts from.
#pragma once

#include <d3d8.h>

#include <array>

namespace quorvale::d3d8 {

constexpr DWORD kTextureStages = 8;
constexpr DWORD kRenderStateSlots = D3DRS_LIGHTING + 1;   // indexed by D3DRENDERSTATETYPE
constexpr DWORD kStageStateSlots = D3DTSS_MIPFILTER + 1;  // indexed by D3DTEXTURESTAGESTATETYPE

using StageStates = std::array<DWORD, kStageStateSlots>;

struct PipelineState {
  std::array<DWORD, kRenderStateSlots> render{};
  std::array<StageStates, kTextureStages> stages{};
  D3DVIEWPORT8 viewport{};
  DWORD vertex_shader = 0;  // no vertex format until one is set: draws refuse
  DWORD pixel_shader = 0;   // fixed function

  DWORD Render(D3DRENDERSTATETYPE state) const { return render[state]; }
  DWORD Stage(DWORD stage, D3DTEXTURESTAGESTATETYPE type) const { return stages[stage][type]; }
};

// Only the states declared for this subset can be set or read.
bool IsKnownRenderState(D3DRENDERSTATETYPE state);
bool IsKnownStageState(D3DTEXTURESTAGESTATETYPE type);

// The platform's defaults; z testing is on exactly when the device has an automatic depth buffer.
PipelineState DefaultPipelineState(bool auto_depth);

// The whole of a width x height target.
D3DVIEWPORT8 FullViewport(UINT width, UINT height);

}  // namespace quorvale::d3d8
