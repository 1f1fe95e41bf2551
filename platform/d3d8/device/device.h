// The software device. One object, its methods spread over files by job: device/device.cpp
// (life, resources, scenes), device/device_state.cpp (settable state),
// device/device_targets.cpp (render target, depth buffer, textures), device/device_clear.cpp,
// device/loss_reset.cpp, device/present.cpp and device/draw_primitive.cpp (DrawPrimitiveUP; its
// path is mapped in fast/cascade.h). What it holds never includes this header: surfaces and
// textures see the device through owning_device.h.
//
// Ownership: the device holds its Direct3D object, its back buffer and automatic depth buffer, and
// whatever is bound (render target, depth buffer, textures). Textures do not hold the device, so
// bindings make no cycles; instead the device knows every texture it made and, when it goes
// first, leaves them and any outside reference to its surfaces orphaned (GetDevice then fails).
#pragma once

#include <d3d8.h>

#include <array>
#include <vector>

#include "platform/common/presentation.h"
#include "platform/common/ref_counted.h"
#include "platform/d3d8/device/adapter.h"
#include "platform/d3d8/fast/covering_draw_memo.h"
#include "platform/d3d8/objects/add_ref.h"
#include "platform/d3d8/objects/owning_device.h"
#include "platform/d3d8/objects/pipeline_state.h"
#include "platform/d3d8/objects/surface.h"
#include "platform/d3d8/objects/texture.h"

namespace quorvale::d3d8 {

// Whether a device is lost, and what TestCooperativeLevel reports on the way back:
// DEVICELOST for a number of calls, then DEVICENOTRESET until a Reset succeeds.
class DeviceLoss {
 public:
  // Lost from now on; the first lost_reports queries say DEVICELOST, the later ones NOTRESET.
  void Lose(int lost_reports);
  bool IsLost() const { return phase_ != Phase::kOperational; }
  // Reset is refused while the loss is still being reported as DEVICELOST.
  bool CanReset() const { return phase_ != Phase::kLost || lost_reports_left_ == 0; }
  // What TestCooperativeLevel answers; each DEVICELOST answer uses up one report.
  HRESULT Report();
  void Recover() { phase_ = Phase::kOperational; }
  // A reset failed: the device stays unusable until one succeeds.
  void RequireReset() { phase_ = Phase::kNotReset; }

 private:
  enum class Phase { kOperational, kLost, kNotReset };
  Phase phase_ = Phase::kOperational;
  int lost_reports_left_ = 0;
};

class Device final : public OwningDevice {
 public:
  // A working device for params (already resolved into swap_chain), or null without memory.
  static Device* Create(IDirect3D8* d3d, D3DDEVTYPE type, HWND focus_window,
                        const SwapChainDesc& swap_chain);

  Device(IDirect3D8* d3d, D3DDEVTYPE type, HWND focus_window);
  ~Device() override;

  HRESULT TestCooperativeLevel() override;
  HRESULT GetDirect3D(IDirect3D8** ppD3D8) override;
  HRESULT GetDeviceCaps(D3DCAPS8* pCaps) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
  HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                  const RGNDATA* pDirtyRegion) override;

  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                        D3DPOOL Pool, IDirect3DTexture8** ppTexture) override;

  HRESULT SetRenderTarget(IDirect3DSurface8* pRenderTarget,
                          IDirect3DSurface8* pNewZStencil) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** ppRenderTarget) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) override;

  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                DWORD Stencil) override;

  HRESULT SetViewport(const D3DVIEWPORT8* pViewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* pViewport) override;

  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;

  HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) override;
  HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override;
  HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;

  HRESULT SetVertexShader(DWORD Handle) override;
  HRESULT GetVertexShader(DWORD* pHandle) override;
  HRESULT SetPixelShader(DWORD Handle) override;
  HRESULT GetPixelShader(DWORD* pHandle) override;

  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                          const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;

  // For the layer and its tests.
  DeviceLoss& Loss() { return loss_; }
  void ForgetTexture(Texture* texture) override;
  // The default-pool objects that something outside the device still holds.
  int DefaultPoolObjectsHeldOutside() const;
  Surface* BackBuffer() const { return back_buffer_.get(); }

 private:
  // Makes a new back buffer and depth buffer, binds them and restores every default state.
  bool BuildSwapChain(const SwapChainDesc& swap_chain);
  void UnbindAll();
  void RestoreDefaultState();
  int ReferencesHeldByDevice(const Texture& texture) const;
  HWND PresentWindow(HWND override_window) const;
  platform::FrameView BackBufferFrame();

  Ref<IDirect3D8> d3d_;
  D3DDEVTYPE type_;
  HWND focus_window_;
  SwapChainDesc swap_chain_;
  Ref<Surface> back_buffer_;
  Ref<Surface> auto_depth_;
  Ref<Surface> render_target_;
  Ref<Surface> depth_stencil_;
  std::array<Ref<Texture>, kTextureStages> textures_;
  PipelineState state_;
  std::vector<Texture*> textures_made_;  // alive, made by this device, in no particular order
  bool in_scene_ = false;
  DeviceLoss loss_;
  CoveringDrawMemo covering_draw_;  // the last draw that covered its target, to see it repeated
};

}  // namespace quorvale::d3d8
