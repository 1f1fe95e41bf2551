// The program's shared state: platform objects held for the whole run, the map's schedule, and
// the fixed sizes. Each interface pointer is set once at start-up and released once at teardown.
#pragma once

#include <d3d8.h>

#include <cstdint>

constexpr UINT kMapSize = 128;     // edge of the two render targets, in pixels
constexpr UINT kWindowSize = 512;  // edge of the client area and of the back buffer
constexpr DWORD kIterationIntervalMs = 3000;

extern IDirect3D8* g_pD3D;
extern IDirect3DDevice8* g_pDevice;
extern D3DPRESENT_PARAMETERS g_PresentParams;

extern IDirect3DSurface8* g_pBackBuffer;
extern IDirect3DTexture8* g_pImageTexture;
extern IDirect3DTexture8* g_pRenderTexture[2];
extern IDirect3DSurface8* g_pRenderSurface[2];

extern std::uint32_t g_CurrentIndex;       // which render target holds the current picture
extern std::uint32_t g_LastIterationTime;  // timeGetTime of the seed or of the last step
extern bool g_bFirstFrame;                 // the seed copy has not been made yet

extern BYTE g_bQuit;
