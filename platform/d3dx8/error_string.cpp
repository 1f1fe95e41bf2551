// D3DXGetErrorStringA: the kept reason for the loader's last failure, a generic text otherwise.
#include <d3dx8.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3dx8/load_error.h"

namespace {

struct KnownResult {
  HRESULT result;
  const char* text;
};

const KnownResult kKnownResults[] = {
    {S_OK, "no error"},
    {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "no such file"},
    {HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), "cannot be read"},
    {D3DXERR_INVALIDDATA, "not a picture this program can read"},
    {HRESULT_FROM_WIN32(ERROR_HANDLE_EOF), "ends before its pixels do (truncated file)"},
    {D3DERR_NOTAVAILABLE, "too large for the device"},
    {E_OUTOFMEMORY, "out of memory"},
    {D3DERR_OUTOFVIDEOMEMORY, "out of video memory"},
    {D3DERR_INVALIDCALL, "invalid call"},
    {D3DERR_NOTFOUND, "not found"},
    {D3DERR_DEVICELOST, "the device is lost"},
    {D3DERR_DEVICENOTRESET, "the device is lost and can be reset"},
    {E_INVALIDARG, "invalid argument"},
    {E_FAIL, "unspecified failure"},
};

// Copies text, cut to fit, always NUL-terminated; length must be at least 1.
void WriteCut(const char* text, LPSTR buffer, UINT length) {
  // One byte is kept back for the terminator: a length of 8 turns "out of memory" into seven
  // characters and a NUL. A length of 0 would wrap round to a huge count.
  const std::size_t count = std::min<std::size_t>(std::strlen(text), length - 1u);
  std::memcpy(buffer, text, count);
  buffer[count] = '\0';
}

}  // namespace

HRESULT WINAPI D3DXGetErrorStringA(HRESULT hr, LPSTR pBuffer, UINT BufferLen) {
  // This guard also upholds WriteCut's need for a length of at least 1.
  if (pBuffer == nullptr || BufferLen == 0) return D3DERR_INVALIDCALL;
  const auto& last = quorvale::d3dx8::LastLoadFailure();
  // The kept reason is more precise than the table's text, so it is tried first, but only for the
  // very code that failure returned.
  if (!last.ok() && last.result == hr) {
    WriteCut(last.reason.c_str(), pBuffer, BufferLen);
    return S_OK;
  }
  for (const KnownResult& known : kKnownResults) {
    if (known.result == hr) {
      WriteCut(known.text, pBuffer, BufferLen);
      return S_OK;
    }
  }
  // The text needs 25 bytes: 16 characters of prefix, eight hex digits and the NUL.
  char unknown[40];
  std::snprintf(unknown, sizeof unknown, "unknown error 0x%08X", static_cast<unsigned>(hr));
  WriteCut(unknown, pBuffer, BufferLen);
  // An unlisted code still counts as success, since the buffer holds a usable text.
  return S_OK;
}
