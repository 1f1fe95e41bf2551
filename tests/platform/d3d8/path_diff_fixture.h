// Rendering the same scene through the device's fast paths and through its general rasteriser
// (seams/draw_path_seam.h), for differential tests: the two must agree pixel for pixel.
#pragma once

#include <d3d8.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/seams/draw_path_seam.h"
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {

// One draw into a target that starts from known pixels.
struct DrawScene {
  bool back_buffer = false;  // the device's X8R8G8B8 back buffer, else an A8R8G8B8 target
  int target_width = 16;
  int target_height = 16;
  std::uint32_t target_seed = 1;         // the target's pixels before the draw
  std::optional<Pixels> texture;         // none: no texture at stage 0
  std::optional<D3DVIEWPORT8> viewport;  // none: the whole target
  DWORD cull = D3DCULL_NONE;
  DWORD address_u = D3DTADDRESS_WRAP;
  DWORD address_v = D3DTADDRESS_WRAP;
  DWORD color_op = D3DTOP_SELECTARG1, color_arg1 = D3DTA_TEXTURE, color_arg2 = D3DTA_CURRENT;
  DWORD alpha_op = D3DTOP_SELECTARG1, alpha_arg1 = D3DTA_TEXTURE, alpha_arg2 = D3DTA_CURRENT;
  D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
  std::vector<ColouredVertex> vertices;  // drawn with diffuse when coloured
  bool coloured = false;
};

// What a scene left, and which path its last draw took.
struct Rendered {
  Pixels pixels;
  seams::DrawPath path = seams::DrawPath::kNone;
};

struct BothWays {
  Rendered fast;
  Rendered general;
};

class PathDiffTest : public DeviceTest {
 protected:
  void TearDown() override;

  // Runs scene with the fast paths allowed, then again with the general path only. The scene
  // makes its own resources each time and returns the pixels it wants compared.
  BothWays RenderBothWays(const std::function<Pixels()>& scene);
  BothWays RenderBothWays(const DrawScene& scene);

  // Draws scene once on the current device and reads its target back.
  Pixels Render(const DrawScene& scene);

 private:
  IDirect3DSurface8* PrepareTarget(const DrawScene& scene);
  void SetStates(const DrawScene& scene);
  HRESULT DrawVertices(const DrawScene& scene);
};

const char* PathName(seams::DrawPath path);

}  // namespace quorvale::testing
