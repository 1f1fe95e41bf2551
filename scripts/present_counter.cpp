// A present counter for scripts/measure-window, loaded with LD_PRELOAD: it counts the frames that
// reach the screen in an 8-byte file that the script reads while the program runs, so the same
// measurement works on any build without changing the program or the platform. A frame reaches
// the screen through SDL_UpdateWindowSurface, or (where the window layer draws with Xlib itself)
// through XPutImage.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

using UpdateWindowSurface = int (*)(void* window);
using PutImage = int (*)(void* display, unsigned long drawable, void* gc, void* image, int src_x,
                         int src_y, int dest_x, int dest_y, unsigned width, unsigned height);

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

void Count() {
  static std::atomic<std::uint64_t>* const counter = MapCounter();
  if (counter != nullptr) counter->fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(void* window) {
  static const auto real =
      reinterpret_cast<UpdateWindowSurface>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  Count();
  return real == nullptr ? -1 : real(window);
}

extern "C" int XPutImage(void* display, unsigned long drawable, void* gc, void* image, int src_x,
                         int src_y, int dest_x, int dest_y, unsigned width, unsigned height) {
  static const auto real = reinterpret_cast<PutImage>(dlsym(RTLD_NEXT, "XPutImage"));
  Count();
  return real == nullptr
             ? 0
             : real(display, drawable, gc, image, src_x, src_y, dest_x, dest_y, width, height);
}
