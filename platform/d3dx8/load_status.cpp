/*
 * Builds the outcome a loading step hands back, pairing a result code with a phrase. Several
 * causes share a code, such as a missing file and a link to one, so only the reason tells them
 * apart. Failure does not check its code: ok() looks at result alone, so a maker must pass a
 * failing one.
 */
#include "platform/d3dx8/load_status.h"

#include <cmath>
#include <cstdio>

namespace quorvale::d3dx8 {

namespace {
LoadStatus Failure(HRESULT result, std::string reason) { return {result, std::move(reason)}; }

// Rounds up, so a file just over a limit of whole mebibytes does not read as equal to it: with 64
// MiB allowed, 67108865 bytes read as 65 MiB.
std::string Mebibytes(std::uint64_t bytes) {
  return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB";
}
}  // namespace

LoadStatus Loaded() { return {}; }

LoadStatus NoSuchFile(const std::string& folder) {
  return Failure(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "no such file in " + folder);
}

// The link is there, so "no such file" would send the user looking for the wrong thing.
LoadStatus LinkToMissingFile(const std::string& target) {
  return Failure(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
                 "points to a missing file (" + target + ")");
}

LoadStatus Unreadable(const std::string& why) {
  return Failure(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), "cannot be read (" + why + ")");
}

LoadStatus IsADirectory() {
  return Failure(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), "is a directory");
}

LoadStatus NotAPicture(const std::string& why) {
  return Failure(D3DXERR_INVALIDDATA, "not a picture this program can read (" + why + ")");
}

LoadStatus Truncated(const std::string& why) {
  return Failure(HRESULT_FROM_WIN32(ERROR_HANDLE_EOF), "ends before its pixels do (" + why + ")");
}

// The square's side is the root cut to a whole number, and the megapixels are cut too: a budget of
// 50000000 reads as 50 megapixels (7071 x 7071).
LoadStatus TooLarge(std::uint64_t width, std::uint64_t height, std::uint64_t budget_pixels,
                    std::uint64_t budget_side) {
  const auto square = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(budget_pixels)));
  return Failure(D3DERR_NOTAVAILABLE,
                 "too large: " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels, beyond the decode budget of " +
                     std::to_string(budget_pixels / 1000000) + " megapixels (" +
                     std::to_string(square) + " x " + std::to_string(square) + ") and " +
                     std::to_string(budget_side) + " pixels a side");
}

LoadStatus FileTooLarge(std::uint64_t bytes, std::uint64_t max_bytes) {
  return Failure(D3DERR_NOTAVAILABLE, "too large: a file of " + Mebibytes(bytes) +
                                          ", the loader reads at most " + Mebibytes(max_bytes));
}

// Only the formats of the system's own codecs can meet this: a WebP on a Windows without its codec.
LoadStatus NoSystemDecoder(const std::string& what) {
  return Failure(D3DXERR_INVALIDDATA, what + ", and this system has no decoder for it");
}

LoadStatus OutOfMemory() { return Failure(E_OUTOFMEMORY, "out of memory"); }

LoadStatus Interrupted() { return Failure(E_FAIL, "interrupted while decoding"); }

LoadStatus InvalidCall(const std::string& why) {
  return Failure(D3DERR_INVALIDCALL, "invalid call: " + why);
}

// Both memory codes become E_OUTOFMEMORY, so the caller cannot tell video memory from main memory;
// any other code is kept as the result and also shown in the text.
LoadStatus DeviceFailure(HRESULT result, const std::string& what) {
  if (result == E_OUTOFMEMORY || result == D3DERR_OUTOFVIDEOMEMORY) return OutOfMemory();
  char code[16];
  // HRESULT is signed, so it is cast for %08X: E_FAIL reads 80004005, eight digits and a
  // terminator, which fit in code.
  std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(result));
  return Failure(result, "the device could not " + what + " (error 0x" + code + ")");
}

LoadStatus OtherFailure(const std::string& why) { return Failure(E_FAIL, why); }

}  // namespace quorvale::d3dx8
