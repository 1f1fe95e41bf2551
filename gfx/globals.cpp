/*
 * Defines the program's shared state as it stands before start-up: null pointers, which Teardown
 * skips, and a first frame still to come.
 */
#include "gfx/globals.h"

IDirect3D8* g_pD3D = NULL;
IDirect3DDevice8* g_pDevice = NULL;
D3DPRESENT_PARAMETERS g_PresentParams = {};

IDirect3DSurface8* g_pBackBuffer = NULL;
IDirect3DTexture8* g_pImageTexture = NULL;
IDirect3DTexture8* g_pRenderTexture[2] = {NULL, NULL};
IDirect3DSurface8* g_pRenderSurface[2] = {NULL, NULL};

std::uint32_t g_CurrentIndex = 0;
std::uint32_t g_LastIterationTime = 0;
bool g_bFirstFrame = true;

BYTE g_bQuit = 0;
