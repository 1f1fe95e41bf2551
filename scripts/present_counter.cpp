// A present counter for scripts/measure-window, loaded with LD_PRELOAD: it counts the calls of
// SDL_UpdateWindowSurface in an 8-byte file that the script reads while the program runs, so the
// same measurement works on any build without changing the program or the platform.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

using UpdateWindowSurface = int (*)(void* window);

std::atomic<std::uint64_t>* MapCounter() {
  const char* path = std::getenv("QUORVALE_PRESENT_COUNTER");
  if (path == nullptr) return nullptr;
  const int fd = open(path, O_RDWR | O_CREAT, 0644);
  if (fd < 0) return nullptr;
  void* mapped = MAP_FAILED;
  if (ftruncate(fd, sizeof(std::uint64_t)) == 0) {
    mapped = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  close(fd);
  return mapped == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(mapped);
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(void* window) {
  static const auto real =
      reinterpret_cast<UpdateWindowSurface>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  static std::atomic<std::uint64_t>* const counter = MapCounter();
  if (counter != nullptr) counter->fetch_add(1, std::memory_order_relaxed);
  return real == nullptr ? -1 : real(window);
}
