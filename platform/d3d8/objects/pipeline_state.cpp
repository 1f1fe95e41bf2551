// The device's settable state: which states exist and their defaults.
#include "platform/d3d8/objects/pipeline_state.h"

#include <algorithm>

namespace quorvale::d3d8 {
namespace {

// IsKnownRenderState searches this list, and DefaultPipelineState gives each entry its starting
// value, so a state added here needs a default there too. Its value must not exceed
// D3DRS_LIGHTING, the last slot of the render array.
constexpr D3DRENDERSTATETYPE kKnownRenderStates[] = {
    D3DRS_ZENABLE,         D3DRS_FILLMODE,      D3DRS_ZWRITEENABLE,
    D3DRS_ALPHATESTENABLE, D3DRS_CULLMODE,      D3DRS_ALPHABLENDENABLE,
    D3DRS_FOGENABLE,       D3DRS_STENCILENABLE, D3DRS_LIGHTING};

// The same pairing holds here with DefaultStage, and D3DTSS_MIPFILTER is the highest index a
// stage's array can take.
constexpr D3DTEXTURESTAGESTATETYPE kKnownStageStates[] = {
    D3DTSS_COLOROP,   D3DTSS_COLORARG1, D3DTSS_COLORARG2,     D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2, D3DTSS_TEXCOORDINDEX, D3DTSS_ADDRESSU,
    D3DTSS_ADDRESSV,  D3DTSS_MAGFILTER, D3DTSS_MINFILTER,     D3DTSS_MIPFILTER};

StageStates DefaultStage(DWORD stage) {
  // Slots with no assignment below stay zero.
  StageStates states{};
  // Stage 0 modulates the texture with the diffuse colour; every later stage is off.
  states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
  states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
  states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
  // Unlike colour, stage 0 alpha comes from the texture alone; the diffuse alpha plays no part
  // until the operation is changed.
  states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
  states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
  states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  // Each stage starts on the coordinate set of its own number: stage 3 reads set 3.
  states[D3DTSS_TEXCOORDINDEX] = stage;
  states[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
  states[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
  states[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
  states[D3DTSS_MINFILTER] = D3DTEXF_POINT;
  states[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
  return states;
}

}  // namespace

// A search rather than a range check, because the enumeration has gaps: an index can fit the array
// and still name no listed state.
bool IsKnownRenderState(D3DRENDERSTATETYPE state) {
  return std::find(std::begin(kKnownRenderStates), std::end(kKnownRenderStates), state) !=
         std::end(kKnownRenderStates);
}

bool IsKnownStageState(D3DTEXTURESTAGESTATETYPE type) {
  return std::find(std::begin(kKnownStageStates), std::end(kKnownStageStates), type) !=
         std::end(kKnownStageStates);
}

PipelineState DefaultPipelineState(bool auto_depth) {
  // The viewport and both shaders keep their zero initial values; the viewport depends on the
  // target's size, which is not known here.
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

// The depth range is the full 0 to 1.
D3DVIEWPORT8 FullViewport(UINT width, UINT height) { return {0, 0, width, height, 0.0f, 1.0f}; }

}  // namespace quorvale::d3d8
