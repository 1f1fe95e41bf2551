// Input cannot grow the queue without bound or keep it from emptying: motion coalesces, input past
// a bound is dropped, a round takes only its share of SDL's events; posted messages, the close
// request and the quit signal always get through.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <windows.h>

#include <vector>

#include "platform/win32/message_queue.h"
#include "platform/win32/x11/sdl_event_messages.h"
#include "tests/platform/win32/window_test_fixture.h"

namespace quorvale::win32_test {
namespace {

// Every message one round gives: taken until PeekMessageA says none is waiting.
std::vector<MSG> OneRound() {
  std::vector<MSG> taken;
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) taken.push_back(msg);
  return taken;
}

int CountOf(const std::vector<MSG>& messages, UINT kind) {
  int count = 0;
  for (const MSG& msg : messages) count += msg.message == kind ? 1 : 0;
  return count;
}

class BoundedInput : public WindowLayerTest {
 protected:
  void SetUp() override {
    WindowLayerTest::SetUp();
    RegisterTestClass();
    hwnd_ = MakeWindow();
    ASSERT_NE(hwnd_, nullptr);
    OneRound();  // whatever creating the window brought along
  }

  Uint32 WindowId() const { return SDL_GetWindowID(SdlWindowOf(hwnd_)); }

  void PushMotion(int x, int y) const {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  void PushKey(Uint32 type) const {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = WindowId();
    event.key.keysym.sym = SDLK_a;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  void PushClose() const {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  HWND hwnd_ = nullptr;
};

TEST_F(BoundedInput, ConsecutiveMotionArrivesAsTheLatestPosition) {
  for (int i = 1; i <= 3; ++i) ASSERT_NO_FATAL_FAILURE(PushMotion(10 * i, 20 * i));
  const std::vector<MSG> round = OneRound();
  ASSERT_EQ(round.size(), 1u);
  EXPECT_EQ(round[0].message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(round[0].lParam, LPARAM{30 | (60 << 16)});
}

TEST_F(BoundedInput, MotionOnEitherSideOfAKeyStaysApart) {
  ASSERT_NO_FATAL_FAILURE(PushMotion(1, 1));
  ASSERT_NO_FATAL_FAILURE(PushKey(SDL_KEYDOWN));
  ASSERT_NO_FATAL_FAILURE(PushMotion(2, 2));
  std::vector<UINT> kinds;
  for (const MSG& msg : OneRound()) kinds.push_back(msg.message);
  EXPECT_EQ(kinds, (std::vector<UINT>{WM_MOUSEMOVE, WM_KEYDOWN, WM_MOUSEMOVE}));
}

// A flood waiting in SDL's queue gives one round a bounded share of messages; the rest of the
// input goes, the close request behind it still arrives, and the round ends so a frame can run.
TEST_F(BoundedInput, AFloodGivesARoundItsShareAndTheCloseRequestGetsThrough) {
  constexpr int kFloodKeys = 4000;
  for (int i = 0; i < kFloodKeys; ++i) {
    ASSERT_NO_FATAL_FAILURE(PushKey(i % 2 == 0 ? SDL_KEYDOWN : SDL_KEYUP));
  }
  ASSERT_NO_FATAL_FAILURE(PushClose());
  const std::vector<MSG> round = OneRound();
  EXPECT_EQ(CountOf(round, WM_CLOSE), 1);
  EXPECT_GT(CountOf(round, WM_KEYDOWN), 0);
  EXPECT_LT(round.size(), static_cast<std::size_t>(kFloodKeys / 4));
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
  EXPECT_TRUE(OneRound().empty());
}

TEST_F(BoundedInput, PostedMessagesAreNeverDropped) {
  constexpr int kPosted = 5000;
  for (int i = 0; i < kPosted; ++i) ASSERT_TRUE(PostMessageA(hwnd_, WM_NULL, i, 0));
  const std::vector<MSG> round = OneRound();
  ASSERT_EQ(round.size(), static_cast<std::size_t>(kPosted));
  EXPECT_EQ(round.back().wParam, WPARAM{kPosted - 1});
}

TEST_F(BoundedInput, AQuitSignalAsksEveryWindowToClose) {
  const HWND other = MakeWindow();
  ASSERT_NE(other, nullptr);
  OneRound();
  ASSERT_EQ(raise(SIGTERM), 0);  // the layer's handler takes it; the reset disarms its grace
  const std::vector<MSG> round = OneRound();
  ASSERT_EQ(CountOf(round, WM_CLOSE), 2);
  EXPECT_NE(round[0].hwnd, round[1].hwnd);
  EXPECT_TRUE(OneRound().empty());  // asked once, not every round
}

TEST(InputQueue, KeepsWithinItsLimitButNeverDropsTheCloseRequest) {
  win32::MessageQueue queue;
  const HWND window = reinterpret_cast<HWND>(0x10);
  constexpr std::size_t kLimit = 8;
  for (std::size_t i = 0; i < 3 * kLimit; ++i) {
    queue.PostInput(MSG{window, WM_KEYDOWN, i, 0, 0, {0, 0}}, kLimit);
  }
  EXPECT_EQ(queue.Size(), kLimit);
  EXPECT_FALSE(queue.PostInput(MSG{window, WM_LBUTTONDOWN, 0, 0, 0, {0, 0}}, kLimit));
  EXPECT_TRUE(queue.PostInput(MSG{window, WM_CLOSE, 0, 0, 0, {0, 0}}, kLimit));
  MSG taken{};
  const win32::MessageFilter any{nullptr, 0, 0};
  for (std::size_t i = 0; i < kLimit; ++i) {
    ASSERT_TRUE(queue.Take(any, true, &taken));
    EXPECT_EQ(taken.wParam, i);  // the oldest are kept
  }
  ASSERT_TRUE(queue.Take(any, true, &taken));
  EXPECT_EQ(taken.message, static_cast<UINT>(WM_CLOSE));
}

TEST(InputQueue, MotionReplacesMotionOnlyForTheSameWindow) {
  win32::MessageQueue queue;
  const HWND a = reinterpret_cast<HWND>(0x10);
  const HWND b = reinterpret_cast<HWND>(0x20);
  queue.PostInput(MSG{a, WM_MOUSEMOVE, 0, 1, 0, {0, 0}}, 8);
  queue.PostInput(MSG{a, WM_MOUSEMOVE, 0, 2, 0, {0, 0}}, 8);
  queue.PostInput(MSG{b, WM_MOUSEMOVE, 0, 3, 0, {0, 0}}, 8);
  ASSERT_EQ(queue.Size(), 2u);
  MSG taken{};
  ASSERT_TRUE(queue.Take({nullptr, 0, 0}, true, &taken));
  EXPECT_EQ(taken.lParam, LPARAM{2});
}

}  // namespace
}  // namespace quorvale::win32_test
