// A headless device for the software device's tests, and small helpers to make targets and
// textures, fill and read them, and draw lists of screen vertices.
#pragma once

#include <d3d8.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/d3d8/objects/add_ref.h"
#include "tests/support/pixels.h"
#include "tests/support/surface_pixels.h"

namespace quorvale::testing {

using d3d8::Ref;

// Receives an interface through an out-parameter and releases it when it goes.
template <class T>
class Out {
 public:
  Out() = default;
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;
  ~Out() { Reset(); }
  T** operator&() {
    Reset();
    return &object_;
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  void Reset() {
    if (object_ != nullptr) object_->Release();
    object_ = nullptr;
  }

 private:
  T* object_ = nullptr;
};

struct Vertex {  // D3DFVF_XYZRHW | D3DFVF_TEX1
  float x, y, z, rhw, u, v;
};
struct ColouredVertex {  // D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1
  float x, y, z, rhw;
  DWORD diffuse;
  float u, v;
};
constexpr DWORD kVertexFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr DWORD kColouredFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

inline Vertex At(float x, float y, float u = 0, float v = 0) { return {x, y, 0, 1, u, v}; }

D3DPRESENT_PARAMETERS WindowedParams(UINT width, UINT height, bool auto_depth = false);
inline HWND const kTestWindow = reinterpret_cast<HWND>(std::uintptr_t{0xD3D8});

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Replaces the device with one made from params.
  void Recreate(D3DPRESENT_PARAMETERS params);

  // Render-target textures (one level, default pool) and managed textures.
  IDirect3DTexture8* MakeTarget(UINT width, UINT height);
  IDirect3DTexture8* MakeTexture(const Pixels& pixels);
  IDirect3DSurface8* Level0(IDirect3DTexture8* texture);  // a reference the fixture releases

  // Sets the target (no depth) and draws with texture at stage 0 inside a scene.
  HRESULT Draw(IDirect3DSurface8* target, IDirect3DTexture8* texture, D3DPRIMITIVETYPE type,
               const std::vector<Vertex>& vertices);
  HRESULT DrawColoured(IDirect3DSurface8* target, D3DPRIMITIVETYPE type,
                       const std::vector<ColouredVertex>& vertices);
  // Keeps a reference the caller was given until the test ends.
  template <class T>
  T* Keep(T* object) {
    held_.push_back(Ref<IUnknown>::Adopt(object));
    return object;
  }
  // The automatic depth buffer (kept), or null.
  IDirect3DSurface8* AutoDepth();
  // Fills the whole target with colour.
  void ClearTo(IDirect3DSurface8* target, D3DCOLOR colour);

  int live_at_start_ = 0;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  D3DPRESENT_PARAMETERS params_{};

 private:
  void ReleaseAll();
  std::vector<Ref<IUnknown>> held_;
};

void WriteLevel(IDirect3DTexture8* texture, UINT level, const Pixels& pixels);

}  // namespace quorvale::testing
