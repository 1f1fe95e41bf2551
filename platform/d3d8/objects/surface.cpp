#include "platform/d3d8/objects/surface.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <utility>

#include "platform/d3d8/objects/pixels.h"

namespace quorvale::d3d8 {
namespace {

// One count for every surface of every device, so that no two contents share a version.
std::uint64_t NewVersion() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Held by the surface alone.
bool IsFree(const std::shared_ptr<PixelBuffer>& buffer) { return buffer.use_count() == 1; }

std::shared_ptr<PixelBuffer> BufferLike(const PixelBuffer& pixels) {
  return std::make_shared<PixelBuffer>(
      PixelBuffer{pixels.width, pixels.height, std::vector<std::uint32_t>(pixels.pixels.size())});
}

}  // namespace

Surface::Surface(OwningDevice* device, const D3DSURFACE_DESC& desc, PixelBuffer pixels)
    : device_(device),
      desc_(desc),
      pixels_(std::make_shared<PixelBuffer>(std::move(pixels))),
      version_(NewVersion()),
      stored_version_(version_) {}

Surface::Surface(IDirect3DTexture8* container, OwningDevice* device, const D3DSURFACE_DESC& desc,
                 PixelBuffer pixels)
    : device_(device),
      container_(container),
      desc_(desc),
      pixels_(std::make_shared<PixelBuffer>(std::move(pixels))),
      version_(NewVersion()),
      stored_version_(version_) {}

// A locked surface is written at once: the lock's pointer must see the clear. A pending one
// changes what the surface holds, not what it stores.
void Surface::ClearWhole(MaskedValue fill) {
  if (locked_) {
    FillRect(PixelsToWrite(), Extent(), fill);
    return;
  }
  pending_clear_ = pending_clear_ ? Compose(*pending_clear_, fill) : fill;
  version_ = NewVersion();
}

// The stored pixels become what the surface already holds: the version stays.
void Surface::WritePendingClear() const {
  if (!pending_clear_) return;
  StopSharing(pending_clear_->mask != 0xFFFFFFFFu);
  FillRect(*pixels_, Extent(), *pending_clear_);
  pending_clear_.reset();
  stored_version_ = version_;
}

const PixelBuffer& Surface::Pixels() const {
  WritePendingClear();
  return *pixels_;
}

PixelBuffer& Surface::PixelsToWrite() {
  WritePendingClear();
  StopSharing(true);
  version_ = stored_version_ = NewVersion();
  return *pixels_;
}

PixelBuffer& Surface::PixelsToOverwrite() {
  pending_clear_.reset();
  StopSharing(false);
  version_ = stored_version_ = NewVersion();
  return *pixels_;
}

std::shared_ptr<const PixelBuffer> Surface::SharePixels() {
  if (locked_) return nullptr;
  WritePendingClear();
  ReadySpare();
  return pixels_;
}

// Allocating here, before anything is lent, keeps the writes that follow free of it. A keeper
// lets go of its last frame only when it takes this one, so that one is not counted on.
void Surface::ReadySpare() {
  auto free = std::find_if(spares_.begin(), spares_.end(), IsFree);
  if (free == spares_.end()) {
    spares_.push_back(BufferLike(*pixels_));
    return;
  }
  spares_.erase(std::remove_if(std::next(free), spares_.end(), IsFree), spares_.end());
}

// After a present the frame presented stays with whoever keeps it, and the surface goes on in a
// spare: in a frame that draws over everything, nothing is copied at all. The buffer let go of
// most recently is taken first, so that two buffers take turns while a third waits.
void Surface::StopSharing(bool keep_contents) const {
  if (IsFree(pixels_)) return;
  auto free = std::find_if(spares_.begin(), spares_.end(), IsFree);
  if (free == spares_.end()) {  // not after SharePixels, which readied one
    spares_.push_back(BufferLike(*pixels_));
    free = std::prev(spares_.end());
  }
  if (keep_contents)
    std::copy(pixels_->pixels.begin(), pixels_->pixels.end(), (*free)->pixels.begin());
  std::swap(pixels_, *free);
  std::rotate(spares_.begin(), free, std::next(free));
}

void Surface::KeepStoredPixels() {
  pending_clear_.reset();
  version_ = stored_version_;
}

ULONG Surface::AddRef() {
  return container_ != nullptr ? container_->AddRef() : RefCounted::AddRef();
}

ULONG Surface::Release() {
  return container_ != nullptr ? container_->Release() : RefCounted::Release();
}

HRESULT Surface::GetDevice(IDirect3DDevice8** ppDevice) {
  if (ppDevice == nullptr) return D3DERR_INVALIDCALL;
  *ppDevice = nullptr;
  if (device_ == nullptr) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *ppDevice = device_;
  return S_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* pDesc) {
  if (pDesc == nullptr) return D3DERR_INVALIDCALL;
  *pDesc = desc_;
  return S_OK;
}

bool Surface::Lockable() const {
  if (!IsColourFormat(desc_.Format)) return false;  // depth formats are not lockable
  if (container_ == nullptr) return true;           // the back buffer
  return desc_.Pool != D3DPOOL_DEFAULT || IsRenderTarget();
}

D3DSURFACE_DESC SurfaceDesc(D3DFORMAT format, DWORD usage, D3DPOOL pool, UINT width, UINT height) {
  D3DSURFACE_DESC desc{};
  desc.Format = format;
  desc.Type = D3DRTYPE_SURFACE;
  desc.Usage = usage;
  desc.Pool = pool;
  desc.Size = width * height * BytesPerPixel(format);
  desc.MultiSampleType = D3DMULTISAMPLE_NONE;
  desc.Width = width;
  desc.Height = height;
  return desc;
}

bool LockableRect(const RECT* rect, int width, int height, RECT& resolved) {
  if (rect == nullptr) {
    resolved = RECT{0, 0, width, height};
    return true;
  }
  resolved = *rect;
  return rect->left >= 0 && rect->top >= 0 && rect->left < rect->right &&
         rect->top < rect->bottom && rect->right <= width && rect->bottom <= height;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD) {
  return LockPixels(pLockedRect, pRect);
}

HRESULT Surface::LockPixels(D3DLOCKED_RECT* locked, const RECT* rect) {
  RECT area;
  if (locked == nullptr || locked_ || !Lockable() ||
      !LockableRect(rect, pixels_->width, pixels_->height, area)) {
    return D3DERR_INVALIDCALL;
  }
  // Every lock counts as a write, read-only or not, before and after: what the pointer writes is
  // not seen.
  PixelBuffer& pixels = PixelsToWrite();
  locked_ = true;
  locked->Pitch = static_cast<INT>(static_cast<std::size_t>(pixels.width) * sizeof(std::uint32_t));
  locked->pBits = pixels.Row(area.top) + area.left;
  return S_OK;
}

HRESULT Surface::UnlockRect() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  PixelsToWrite();
  return S_OK;
}

}  // namespace quorvale::d3d8
