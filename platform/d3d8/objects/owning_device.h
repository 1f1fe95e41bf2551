// The device as the objects it made see it: an IDirect3DDevice8 they can hand out (GetDevice)
// and that a texture tells when it goes first. Surfaces and textures know only this, since the
// device holds them; seeing the whole device from below would make their headers a loop.
#pragma once

#include <d3d8.h>

#include "platform/common/ref_counted.h"

namespace quorvale::d3d8 {

class Texture;

class OwningDevice : public platform::RefCounted<IDirect3DDevice8> {
 public:
  // The texture is going; the device no longer counts it among those it made.
  virtual void ForgetTexture(Texture* texture) = 0;

 protected:
  OwningDevice() = default;
};

}  // namespace quorvale::d3d8
