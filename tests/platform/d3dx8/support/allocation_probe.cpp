#include "tests/platform/d3dx8/support/allocation_probe.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace quorvale::d3dx8::testing {

namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

void Note(std::size_t size) {
  if (!watching.load(std::memory_order_relaxed)) return;
  std::size_t seen = largest.load(std::memory_order_relaxed);
  while (size > seen && !largest.compare_exchange_weak(seen, size)) {
  }
}

void* WatchedMalloc(std::size_t size) {
  Note(size);
  return std::malloc(size);
}
void* WatchedCalloc(std::size_t count, std::size_t size) {
  Note(count * size);
  return std::calloc(count, size);
}
void* WatchedRealloc(void* block, std::size_t size) {
  Note(size);
  return std::realloc(block, size);
}

// SDL's default allocator is the C library's, so blocks from before the switch free alike.
void WatchSdl() {
  static const bool installed =
      SDL_SetMemoryFunctions(WatchedMalloc, WatchedCalloc, WatchedRealloc, std::free) == 0;
  (void)installed;
}

}  // namespace

LargestAllocation::LargestAllocation() {
  WatchSdl();
  largest = 0;
  watching = true;
}

LargestAllocation::~LargestAllocation() { watching = false; }

std::size_t LargestAllocation::bytes() const { return largest; }

}  // namespace quorvale::d3dx8::testing

// The test program's own operator new, so that the loader's allocations are seen too. Every form
// that allocates is replaced alike, so that each block is freed by its own allocator's partner.
void* operator new(std::size_t size) {
  quorvale::d3dx8::testing::Note(size);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  quorvale::d3dx8::testing::Note(size);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
