// The map on targets of another size than the window's: the program's device and picture, and
// the program's draws, each made as the program makes it (render target, texture, vertex shader,
// no pixel shader, DrawPrimitiveUP), with the tables built for the size. The display goes onto a
// render target of its own, as large as the magnification the device may make.
#pragma once

#include <d3d8.h>

#include <memory>
#include <string>

#include "tools/frames/image.h"
#include "tools/frames/sized_tables.h"

namespace quorvale::frames {

// What a render target holds, read-only; false when the surface cannot be described or locked.
bool ReadTarget(IDirect3DSurface8* surface, Image& image);

class SizedMap {
 public:
  // Empty, or one line for the user when the device has no room for the targets. With a
  // magnification of 0 there is no display: only the states are wanted.
  std::string Create(IDirect3DDevice8* device, int size, int magnification);

  void Seed(IDirect3DTexture8* picture);  // into target 0, which becomes current
  void Step();                            // from the current target into the other
  void Show();                            // the current target onto the display

  bool ReadState(Image& state) const { return ReadTarget(surfaces_[current_].get(), state); }
  bool ReadShown(Image& shown) const;  // empty without a display

 private:
  struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
  };
  template <class Interface>
  using Held = std::unique_ptr<Interface, Releaser>;

  std::string MakeTarget(UINT edge, Held<IDirect3DTexture8>& texture,
                         Held<IDirect3DSurface8>& surface);
  void Draw(IDirect3DSurface8* target, IDirect3DTexture8* source, D3DPRIMITIVETYPE type,
            UINT triangles, const ScreenVertex* vertices);

  IDirect3DDevice8* device_ = nullptr;
  SizedTables tables_{};
  Held<IDirect3DTexture8> textures_[2];
  Held<IDirect3DSurface8> surfaces_[2];
  Held<IDirect3DTexture8> display_texture_;
  Held<IDirect3DSurface8> display_surface_;
  int current_ = 0;
};

}  // namespace quorvale::frames
