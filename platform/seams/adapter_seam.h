// Test seam: the adapter profile that Direct3DCreate8 and IDirect3D8 report and obey, and a record
// of every CreateDevice attempt. The program never includes this.
#pragma once

#include <d3d8.h>

#include <vector>

namespace quorvale::seams {

struct CreateAttempt {
  D3DDEVTYPE device_type;
  DWORD behavior;
  friend bool operator==(const CreateAttempt&, const CreateAttempt&) = default;
};

struct AdapterProfile {
  bool create_fails = false;        // Direct3DCreate8 returns null
  bool display_mode_fails = false;  // GetAdapterDisplayMode fails
  bool caps_fail = false;           // GetDeviceCaps fails and writes nothing
  DWORD vertex_shader_version = D3DVS_VERSION(1, 1);
  DWORD pixel_shader_version = D3DPS_VERSION(1, 1);
  bool d24s8_supported = true;
  bool pow2_textures_only = false;
  DWORD max_texture_size = 4096;
  std::vector<CreateAttempt> refused;  // CreateDevice fails for these pairs
};

// The profile in force until the next call; ResetAdapterProfile restores the default one.
void SetAdapterProfile(const AdapterProfile& profile);
void ResetAdapterProfile();

// Every CreateDevice attempt since the last clear, in order, whether it succeeded or not.
const std::vector<CreateAttempt>& CreateDeviceAttempts();
void ClearCreateDeviceAttempts();

}  // namespace quorvale::seams
