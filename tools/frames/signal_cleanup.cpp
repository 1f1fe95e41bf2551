#include "tools/frames/signal_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace quorvale::frames {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A registered folder. The handler reads path only while armed is set, and armed is set only
// after path is complete.
struct Slot {
  char path[PATH_MAX];
  volatile sig_atomic_t armed;
};
// The picture's folder and the run's folder are the most alive at once.
std::array<Slot, 4> g_slots{};

// Unlinks every entry; the read starts over after each batch, as removing entries may move the
// others in the listing.
void EmptyFolder(int fd) {
  alignas(dirent64) char listing[4096];
  for (;;) {
    ::lseek(fd, 0, SEEK_SET);
    const ssize_t got = ::getdents64(fd, listing, sizeof listing);
    if (got <= 0) return;
    bool removed = false;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(listing + at);
      at += entry->d_reclen;
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      removed = ::unlinkat(fd, entry->d_name, 0) == 0 || removed;
    }
    if (!removed) return;
  }
}

void RemoveFolder(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  EmptyFolder(fd);
  ::close(fd);
  ::rmdir(path);
}

void RemoveAndEnd(int signal_number) {
  for (Slot& slot : g_slots) {
    if (slot.armed) RemoveFolder(slot.path);
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

sigset_t HeldSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : kSignals) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

void InstallSignalCleanup() {
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  action.sa_mask = HeldSignals();  // one cleanup at a time
  for (const int signal_number : kSignals) {
    struct sigaction previous {};
    // A signal ignored by whoever started the tool (nohup) stays ignored.
    if (::sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
      continue;
    }
    ::sigaction(signal_number, &action, nullptr);
  }
}

SignalCleanup::SignalCleanup(const std::filesystem::path& folder) {
  const std::string& path = folder.native();
  if (path.size() >= PATH_MAX) return;
  for (std::size_t i = 0; i < g_slots.size(); ++i) {
    if (g_slots[i].armed) continue;
    std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the path is whole before it is armed
    g_slots[i].armed = 1;
    slot_ = static_cast<int>(i);
    return;
  }
}

SignalCleanup::~SignalCleanup() {
  if (slot_ >= 0) g_slots[static_cast<std::size_t>(slot_)].armed = 0;
}

SignalsHeld::SignalsHeld() {
  const sigset_t held = HeldSignals();
  ::sigprocmask(SIG_BLOCK, &held, nullptr);
}

SignalsHeld::~SignalsHeld() {
  const sigset_t held = HeldSignals();
  ::sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

}  // namespace quorvale::frames
