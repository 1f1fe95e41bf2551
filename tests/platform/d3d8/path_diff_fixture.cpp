/*
 * Renders one scene twice, first with the fast paths allowed and then with the general path
 * forced, and keeps the pixels and last draw path of each run. A DrawScene goes through Render,
 * which seeds a target, binds it, sets the states, draws and reads the target back; a callback
 * scene supplies its own pixels. The path switch lives outside the fixture, so it is put back to
 * false after the second run.
 */
#include "tests/platform/d3d8/path_diff_fixture.h"

#include <cstring>

namespace quorvale::testing {

// Puts the switch back even when a scene left RenderBothWays by an exception, so later tests do
// not inherit general-only drawing.
void PathDiffTest::TearDown() {
  seams::UseGeneralPathOnly(false);
  DeviceTest::TearDown();
}

BothWays PathDiffTest::RenderBothWays(const std::function<Pixels()>& scene) {
  BothWays both;
  seams::UseGeneralPathOnly(false);
  both.fast.pixels = scene();
  // Read before the second run, whose draws would replace it.
  both.fast.path = seams::LastDrawPath();
  seams::UseGeneralPathOnly(true);
  both.general.pixels = scene();
  both.general.path = seams::LastDrawPath();
  seams::UseGeneralPathOnly(false);
  return both;
}

BothWays PathDiffTest::RenderBothWays(const DrawScene& scene) {
  // Recreated once for both runs, at the scene's size, because PrepareTarget writes that many rows
  // and columns into the back buffer.
  if (scene.back_buffer) {
    Recreate(WindowedParams(static_cast<UINT>(scene.target_width),
                            static_cast<UINT>(scene.target_height)));
  }
  return RenderBothWays([&] { return Render(scene); });
}

IDirect3DSurface8* PathDiffTest::PrepareTarget(const DrawScene& scene) {
  // The same seed gives both runs the same starting pixels, so pixels the draw leaves alone must
  // match too.
  const Pixels start = RandomPixels(scene.target_width, scene.target_height, scene.target_seed);
  if (!scene.back_buffer) {
    IDirect3DTexture8* target =
        MakeTarget(static_cast<UINT>(scene.target_width), static_cast<UINT>(scene.target_height));
    WriteLevel(target, 0, start);
    return Level0(target);
  }
  IDirect3DSurface8* back_buffer = nullptr;
  // Yields the back buffer as long as it is still bound; Render binds this same surface again, so
  // the second run finds it too.
  EXPECT_EQ(device_->GetRenderTarget(&back_buffer), S_OK);
  Keep(back_buffer);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(back_buffer->LockRect(&locked, nullptr, 0), S_OK);
  // Copied row by row, since Pitch counts bytes and may exceed the width times four.
  for (int y = 0; y < start.height; ++y) {
    std::memcpy(static_cast<char*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
                &start.values[static_cast<std::size_t>(y) * start.width],
                static_cast<std::size_t>(start.width) * sizeof(std::uint32_t));
  }
  EXPECT_EQ(back_buffer->UnlockRect(), S_OK);
  return back_buffer;
}

void PathDiffTest::SetStates(const DrawScene& scene) {
  device_->SetRenderState(D3DRS_CULLMODE, scene.cull);
  device_->SetTextureStageState(0, D3DTSS_ADDRESSU, scene.address_u);
  device_->SetTextureStageState(0, D3DTSS_ADDRESSV, scene.address_v);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, scene.color_op);
  device_->SetTextureStageState(0, D3DTSS_COLORARG1, scene.color_arg1);
  device_->SetTextureStageState(0, D3DTSS_COLORARG2, scene.color_arg2);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, scene.alpha_op);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, scene.alpha_arg1);
  device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, scene.alpha_arg2);
  device_->SetTexture(0, scene.texture ? MakeTexture(*scene.texture) : nullptr);
  if (scene.viewport) {
    EXPECT_EQ(device_->SetViewport(&*scene.viewport), S_OK);
  }
}

HRESULT PathDiffTest::DrawVertices(const DrawScene& scene) {
  // Six vertices make four triangles as a fan but two as a list. A fan needs at least three
  // vertices, as the subtraction is unsigned.
  const auto count = static_cast<UINT>(scene.type == D3DPT_TRIANGLEFAN ? scene.vertices.size() - 2
                                                                       : scene.vertices.size() / 3);
  device_->BeginScene();
  HRESULT result = S_OK;
  if (scene.coloured) {
    device_->SetVertexShader(kColouredFvf);
    result =
        device_->DrawPrimitiveUP(scene.type, count, scene.vertices.data(), sizeof(ColouredVertex));
  } else {
    // Drops the diffuse colour, so that the stride matches kVertexFvf.
    std::vector<Vertex> plain;
    for (const ColouredVertex& v : scene.vertices)
      plain.push_back({v.x, v.y, v.z, v.rhw, v.u, v.v});
    device_->SetVertexShader(kVertexFvf);
    result = device_->DrawPrimitiveUP(scene.type, count, plain.data(), sizeof(Vertex));
  }
  device_->EndScene();
  return result;
}

Pixels PathDiffTest::Render(const DrawScene& scene) {
  IDirect3DSurface8* target = PrepareTarget(scene);
  // Bound before SetStates, because SetRenderTarget resets the viewport to the whole target and
  // would undo the scene's own.
  EXPECT_EQ(device_->SetRenderTarget(target, nullptr), S_OK);
  SetStates(scene);
  EXPECT_EQ(DrawVertices(scene), S_OK);
  return ReadSurface(target);
}

const char* PathName(seams::DrawPath path) {
  switch (path) {
    case seams::DrawPath::kNone:
      return "none";
    case seams::DrawPath::kGeneral:
      return "general";
    case seams::DrawPath::kRectFill:
      return "rect fill";
    case seams::DrawPath::kRectBlit:
      return "rect blit";
    case seams::DrawPath::kRectRows:
      return "rect rows";
    case seams::DrawPath::kTriangles:
      return "triangles";
    case seams::DrawPath::kRepeated:
      return "repeated";
  }
  return "?";
}

}  // namespace quorvale::testing
