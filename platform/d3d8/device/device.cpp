/*
 * Builds the device with its swap chain, makes its textures, and works out which default-pool
 * objects are still held outside it. Create hands out a device only after BuildSwapChain has given
 * it a back buffer, any depth buffer asked for, their bindings and the default state. Bindings and
 * swap chain surfaces are held by reference, while textures_made_ is a list of plain pointers that
 * keeps no texture alive. The destructor and the count of outside holders both walk that list.
 */
#include "platform/d3d8/device/device.h"

#include <algorithm>
#include <new>

#include "platform/common/failure_injection.h"
#include "platform/d3d8/device/adapter.h"
#include "platform/d3d8/objects/add_ref.h"
#include "platform/d3d8/objects/pixels.h"

namespace quorvale::d3d8 {
namespace {

Surface* MakeSwapChainSurface(Device* device, D3DFORMAT format, DWORD usage, UINT width,
                              UINT height) {
  std::optional<PixelBuffer> pixels =
      AllocatePixels(static_cast<int>(width), static_cast<int>(height));
  if (!pixels) return nullptr;
  return MakeObject<Surface>(device, SurfaceDesc(format, usage, D3DPOOL_DEFAULT, width, height),
                             std::move(*pixels));
}

}  // namespace

// The local Ref owns the new device, so a failed swap chain lets it go on the way out. On success
// AddRef makes a reference for the caller, which remains when the Ref drops its own at the return.
Device* Device::Create(IDirect3D8* d3d, D3DDEVTYPE type, HWND focus_window,
                       const SwapChainDesc& swap_chain) {
  Ref<Device> device = Ref<Device>::Adopt(MakeObject<Device>(d3d, type, focus_window));
  if (!device || !device->BuildSwapChain(swap_chain)) return nullptr;
  Device* made = device.get();
  made->AddRef();
  return made;
}

Device::Device(IDirect3D8* d3d, D3DDEVTYPE type, HWND focus_window)
    : d3d_(d3d), type_(type), focus_window_(focus_window) {}

// The device's bindings go first, so the references they held are gone before the list is walked.
// Objects the program still holds outlive the device, so they are orphaned, not deleted.
Device::~Device() {
  UnbindAll();
  for (Texture* texture : textures_made_) texture->Orphan();
  if (back_buffer_) back_buffer_->Orphan();
  if (auto_depth_) auto_depth_->Orphan();
}

// Makes both new surfaces before touching the old chain, so a failed allocation returns false with
// the old surfaces, bindings and state intact. If only the depth buffer fails, the Ref releases
// the new back buffer.
bool Device::BuildSwapChain(const SwapChainDesc& swap_chain) {
  Ref<Surface> back_buffer = Ref<Surface>::Adopt(
      MakeSwapChainSurface(this, swap_chain.back_buffer_format, D3DUSAGE_RENDERTARGET,
                           swap_chain.width, swap_chain.height));
  if (!back_buffer) return false;
  Ref<Surface> depth;
  if (swap_chain.depth_format != D3DFMT_UNKNOWN) {
    depth = Ref<Surface>::Adopt(MakeSwapChainSurface(
        this, swap_chain.depth_format, D3DUSAGE_DEPTHSTENCIL, swap_chain.width, swap_chain.height));
    if (!depth) return false;
  }
  UnbindAll();
  // Both are empty on the first build. Later the old surfaces must be orphaned here, before the
  // moves below drop the device's references to them.
  if (back_buffer_) back_buffer_->Orphan();
  if (auto_depth_) auto_depth_->Orphan();
  swap_chain_ = swap_chain;
  back_buffer_ = std::move(back_buffer);
  auto_depth_ = std::move(depth);
  // Each surface now has two references from the device, one as a member and one as a binding;
  // DefaultPoolObjectsHeldOutside relies on that.
  render_target_ = back_buffer_;
  depth_stencil_ = auto_depth_;
  RestoreDefaultState();
  return true;
}

void Device::UnbindAll() {
  for (Ref<Texture>& texture : textures_) texture.Reset();
  render_target_.Reset();
  depth_stencil_.Reset();
}

// Runs after the swap chain members are set, since the depth default follows auto_depth_ and the
// viewport follows swap_chain_. It also ends a scene that was left open.
void Device::RestoreDefaultState() {
  state_ = DefaultPipelineState(static_cast<bool>(auto_depth_));
  state_.viewport = FullViewport(swap_chain_.width, swap_chain_.height);
  in_scene_ = false;
}

HRESULT Device::GetDirect3D(IDirect3D8** ppD3D8) {
  if (ppD3D8 == nullptr) return D3DERR_INVALIDCALL;
  d3d_.CopyTo(ppD3D8);
  return S_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* pCaps) {
  if (pCaps == nullptr) return D3DERR_INVALIDCALL;
  *pCaps = AdapterCaps(type_, CurrentAdapterProfile());
  return S_OK;
}

HRESULT Device::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                              D3DPOOL Pool, IDirect3DTexture8** ppTexture) {
  if (ppTexture == nullptr) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  // Asked after the output is nulled but before the request is checked, so a planned failure is
  // returned even for a request that would be refused.
  if (HRESULT injected; platform::FailureInjected("IDirect3DDevice8::CreateTexture", injected))
    return injected;
  const HRESULT request =
      CheckTextureRequest(Width, Height, Levels, Usage, Format, Pool, CurrentAdapterProfile());
  if (FAILED(request)) return request;
  const HRESULT no_memory = Pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
  try {
    // Makes room while there is nothing to undo, so the push_back below cannot throw once the
    // texture exists.
    textures_made_.reserve(textures_made_.size() + 1);
  } catch (const std::bad_alloc&) {
    return no_memory;
  }
  Ref<Texture> texture = Ref<Texture>::Adopt(MakeObject<Texture>(this, Usage, Pool));
  if (!texture) return no_memory;
  textures_made_.push_back(texture.get());
  const UINT levels = Levels == 0 ? FullChainLevels(Width, Height) : Levels;
  for (UINT level = 0; level < levels; ++level) {
    // The shorter edge of a long texture shifts down to 0 before the chain ends, so it is held at
    // 1: level 6 of 128 x 32 is 2 x 1.
    if (!texture->AddLevel(std::max(Width >> level, 1u), std::max(Height >> level, 1u))) {
      return no_memory;
    }
  }
  texture.CopyTo(ppTexture);
  return S_OK;
}

void Device::ForgetTexture(Texture* texture) { std::erase(textures_made_, texture); }

// A texture bound to two stages whose level is also the render target gives 3: one per stage, and
// one because a reference to the level counts towards its texture.
int Device::ReferencesHeldByDevice(const Texture& texture) const {
  int held = 0;
  for (const Ref<Texture>& bound : textures_) held += bound.get() == &texture ? 1 : 0;
  if (render_target_ && render_target_->Container() == &texture) ++held;
  return held;
}

// Counts objects, not references: a default-pool texture with 3 references and one binding adds 1.
// Managed textures are passed over.
int Device::DefaultPoolObjectsHeldOutside() const {
  int held = 0;
  for (const Texture* texture : textures_made_) {
    const auto inside = static_cast<ULONG>(ReferencesHeldByDevice(*texture));
    if (texture->Pool() == D3DPOOL_DEFAULT && texture->References() > inside) ++held;
  }
  // While the back buffer is the render target the device holds it twice, so a third reference is
  // an outsider's; once another target is set, the second already is. The same holds for the depth
  // buffer.
  const ULONG back_buffer_inside = render_target_.get() == back_buffer_.get() ? 2 : 1;
  if (back_buffer_ && back_buffer_->References() > back_buffer_inside) ++held;
  const ULONG depth_inside = depth_stencil_.get() == auto_depth_.get() ? 2 : 1;
  if (auto_depth_ && auto_depth_->References() > depth_inside) ++held;
  return held;
}

// Scenes do not nest: a second BeginScene before EndScene is refused and leaves the first open.
HRESULT Device::BeginScene() {
  if (in_scene_) return D3DERR_INVALIDCALL;
  in_scene_ = true;
  return S_OK;
}

HRESULT Device::EndScene() {
  if (!in_scene_) return D3DERR_INVALIDCALL;
  in_scene_ = false;
  return S_OK;
}

}  // namespace quorvale::d3d8
