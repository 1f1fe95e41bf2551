// The outcome of one step of loading: a result code and, on failure, the reason in words that
// read well after the file's name and a colon ("cat.bmp: is a directory").
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>

namespace quorvale::d3dx8 {

struct LoadStatus {
  HRESULT result = S_OK;
  std::string reason;

  bool ok() const { return SUCCEEDED(result); }
};

// One maker per cause, so the same cause always reads the same way.
LoadStatus Loaded();
LoadStatus NoSuchFile(const std::string& folder);
LoadStatus LinkToMissingFile(const std::string& target);
LoadStatus Unreadable(const std::string& why);
LoadStatus IsADirectory();
LoadStatus NotAPicture(const std::string& why);
LoadStatus Truncated(const std::string& why);
LoadStatus TooLarge(std::uint64_t width, std::uint64_t height, std::uint64_t budget_pixels,
                    std::uint64_t budget_side);
LoadStatus FileTooLarge(std::uint64_t bytes, std::uint64_t max_bytes);
LoadStatus NoSystemDecoder(const std::string& what);
LoadStatus OutOfMemory();
LoadStatus Interrupted();
LoadStatus InvalidCall(const std::string& why);
LoadStatus DeviceFailure(HRESULT result, const std::string& what);
LoadStatus OtherFailure(const std::string& why);

}  // namespace quorvale::d3dx8
