// The whole of a file in memory, or the reason it cannot be had. Each platform opens and reads a
// file with its own calls (linux/read_file.cpp over POSIX, windows/read_file.cpp over Win32);
// the rest, ownership of the open file, the size limit and the read loop, is shared and is here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx8/load_status.h"

namespace quorvale::d3dx8 {

// No picture the device can take comes near this; a larger file is refused before it is read.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;

LoadStatus ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes,
                         std::uint64_t max_bytes = kMaxFileBytes);

// Owns what the platform's open call returned and closes it once, unless the open failed (gave
// back none).
template <typename Handle, typename Close>
class OwnedFile {
 public:
  OwnedFile(Handle handle, Handle none, Close close)
      : handle_(handle), none_(none), close_(close) {}
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;
  ~OwnedFile() {
    if (is_open()) close_(handle_);
  }
  bool is_open() const { return handle_ != none_; }
  Handle get() const { return handle_; }

 private:
  Handle handle_;
  Handle none_;
  Close close_;
};

// Reads an open file that says it holds size bytes, refusing it before any read when that is more
// than max_bytes. read_some(into, want, got) reads up to want bytes into into and sets got (0 at
// the end of the file), or returns why it could not.
template <typename ReadSome>
LoadStatus ReadOpenFile(std::uint64_t size, std::uint64_t max_bytes,
                        std::vector<std::uint8_t>& bytes, ReadSome read_some) {
  if (size > max_bytes) return FileTooLarge(size, max_bytes);
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    std::size_t got = 0;
    const LoadStatus status = read_some(bytes.data() + filled, bytes.size() - filled, got);
    if (!status.ok()) return status;
    if (got == 0) break;  // the file shrank while we read it
    filled += got;
  }
  bytes.resize(filled);
  return Loaded();
}

}  // namespace quorvale::d3dx8
