// The one utility of the Direct3D 8 extensions that Quorvale uses: a texture from an image file.
// No D3DX 8 ships with the compilers or the systems we run on, so both builds use this one: over
// the stand-in's headers on Linux, over the compiler's own on Windows (decoding with the Windows
// Imaging Component). It sits in a folder of its own so that the Windows build can see it alone.
#pragma once

#include <d3d8.h>
#include <windows.h>

#define D3DX_DEFAULT static_cast<UINT>(-1)

#define D3DX_FILTER_NONE 1
#define D3DX_FILTER_POINT 2
#define D3DX_FILTER_LINEAR 3

// Loader results, one for each cause:
//   the file does not exist              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
//   it cannot be read, or is a directory HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)
//   it is not a picture we can decode    D3DXERR_INVALIDDATA
//   it ends before its pixels do         HRESULT_FROM_WIN32(ERROR_HANDLE_EOF)
//   its size exceeds the device's limits D3DERR_NOTAVAILABLE
//   memory ran out                       E_OUTOFMEMORY
#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

struct D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
};

// Reads the picture in pSrcFile (by its content, whatever its name) into a new texture.
// Width and Height 0 (or D3DX_DEFAULT) take the file's size, rounded up where the device's caps
// ask for powers of two; MipLevels 0 (or D3DX_DEFAULT) builds the full chain.
HRESULT WINAPI D3DXCreateTextureFromFileExA(IDirect3DDevice8* pDevice, LPCSTR pSrcFile, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                            DWORD MipFilter, D3DCOLOR ColorKey,
                                            D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                            IDirect3DTexture8** ppTexture);

// Writes a one-line, readable reason for hr into pBuffer. For the loader's last failure it names
// the file's own cause (missing, unreadable, not a picture, truncated, too large, out of memory).
HRESULT WINAPI D3DXGetErrorStringA(HRESULT hr, LPSTR pBuffer, UINT BufferLen);
