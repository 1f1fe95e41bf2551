/*
 * Compares alpha too: with key 0xFFFF00FF, a texel of 0x80FF00FF stays as it is.
 */
#include "platform/d3dx8/colour_key.h"

#include <algorithm>

namespace quorvale::d3dx8 {

void ApplyColourKey(Picture& picture, D3DCOLOR key) {
  if (key == 0) return;
  std::replace(picture.texels.begin(), picture.texels.end(), key, D3DCOLOR{0});
}

}  // namespace quorvale::d3dx8
