// The largest single allocation made while a probe lives, through operator new or SDL's
// allocator: a refused file must be refused before anything the size of its claims is allocated.
#pragma once

#include <cstddef>

namespace quorvale::d3dx8::testing {

class LargestAllocation {
 public:
  LargestAllocation();
  ~LargestAllocation();
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;

  std::size_t bytes() const;
};

}  // namespace quorvale::d3dx8::testing
