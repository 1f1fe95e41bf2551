// A new file written whole: under a temporary name that no link or earlier file can stand in for,
// every write and the close checked, then renamed to its own name. A failure leaves neither name
// behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvale::frames {

// Writes bytes to name inside the open folder folder_fd; empty on success, otherwise the reason
// as strerror gives it.
std::string WriteNewFile(int folder_fd, const std::string& name,
                         const std::vector<std::uint8_t>& bytes);

}  // namespace quorvale::frames
