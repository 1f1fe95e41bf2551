// Writing a file that did not exist before: under a temporary name that no link or earlier file
// can stand in for, every write and the close checked, then renamed to its own name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvale::frames {

// Writes bytes to name inside the open folder folder_fd; empty on success, otherwise the reason
// as strerror gives it. A failure leaves neither name behind.
std::string WriteNewFile(int folder_fd, const std::string& name,
                         const std::vector<std::uint8_t>& bytes);

}  // namespace quorvale::frames
