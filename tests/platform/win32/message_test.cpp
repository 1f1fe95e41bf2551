// SDL events become window messages, and messages reach window procedures.
#include <SDL.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/platform/win32/window_test_fixture.h"

namespace quorvale::win32_test {
namespace {

// Feeds the layer from two sides, SDL events pushed into SDL's queue and messages posted or sent
// directly, then looks at what PeekMessageA returns and what the recording procedure received.
// Tests that call Take look at a single message before any procedure runs; those that call
// DispatchAll check the whole chain by the recorded kinds. The fixture gives them one live window
// and an empty record, so what they find comes from their own events. Setting forward_to_default
// to false keeps the default procedure from acting on a message.
constexpr WPARAM kMkLButton = 0x0001;

class Messages : public WindowLayerTest {
 protected:
  void SetUp() override {
    WindowLayerTest::SetUp();
    RegisterTestClass();
    hwnd_ = MakeWindow();
    ASSERT_NE(hwnd_, nullptr);
    // Draining comes before clearing: dispatching records messages too, so the other order would
    // leave the creation messages in the record.
    DispatchAll();  // whatever creating the window brought along
    Recorded().messages.clear();
  }

  Uint32 WindowId() const { return SDL_GetWindowID(SdlWindowOf(hwnd_)); }

  void PushWindowEvent(SDL_WindowEventID kind) const {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    event.window.event = static_cast<Uint8>(kind);
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error. A failed ASSERT here leaves just this helper, not the test that called it.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  void PushKey(Uint32 type, SDL_Keycode key, Uint16 modifiers) const {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = WindowId();
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  // The next message, which the test expects to be there.
  static MSG Take() {
    MSG msg{};
    // EXPECT is used because ASSERT needs a function that returns void. If nothing is waiting, the
    // failure is noted and the caller goes on with a zeroed message.
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    return msg;
  }

  bool WindowAlive() const {
    RECT client;
    // Used as a probe: the call fails once the window is destroyed, and the rectangle itself is
    // not looked at.
    return GetClientRect(hwnd_, &client) != FALSE;
  }

  HWND hwnd_ = nullptr;
};

TEST_F(Messages, NothingWaitingMeansFalse) {
  MSG msg{};
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(Messages, TheCloseRequestReachesTheProcedureAsWmClose) {
  Recorded().forward_to_default = false;  // as the program's procedure, which keeps the window
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  const MSG msg = Take();
  EXPECT_EQ(msg.hwnd, hwnd_);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
  // The procedure's own return value comes back through DispatchMessageA, which shows that it ran
  // and that the default did not answer for it.
  EXPECT_EQ(DispatchMessageA(&msg), kHandled);
  ASSERT_EQ(Recorded().Kinds(), std::vector<UINT>{WM_CLOSE});
  EXPECT_EQ(Recorded().messages[0].hwnd, hwnd_);
  EXPECT_TRUE(WindowAlive());
}

// With forwarding left on, the default procedure answers WM_CLOSE by destroying the window, and
// WM_DESTROY reaches the procedure as part of that.
TEST_F(Messages, TheDefaultProcedureDestroysAWindowOnWmClose) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  DispatchAll();
  EXPECT_EQ(Recorded().Kinds(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(WindowAlive());
}

// SDL_QUIT names no window, so the handle in the message has to be supplied by the layer.
TEST_F(Messages, SdlQuitAsksEveryWindowToClose) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  const MSG msg = Take();
  EXPECT_EQ(msg.hwnd, hwnd_);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
}

// The expose event is pushed first, yet the posted WM_NULL comes out first: painting waits until
// nothing else is queued. Taking WM_PAINT also uses it up, so the last peek finds nothing.
TEST_F(Messages, AnExposedWindowGetsWmPaintOnceTheQueueIsEmpty) {
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  PostMessageA(hwnd_, WM_NULL, 0, 0);
  EXPECT_EQ(Take().message, static_cast<UINT>(WM_NULL));
  const MSG paint = Take();
  EXPECT_EQ(paint.hwnd, hwnd_);
  EXPECT_EQ(paint.message, static_cast<UINT>(WM_PAINT));
  MSG msg{};
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

struct KeyCase {
  const char* name;
  Uint32 type;
  SDL_Keycode key;
  Uint16 modifiers;
  UINT message;
  WPARAM virtual_key;
};

// Messages already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second base.
class KeyMessages : public Messages, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMessages, CarryTheVirtualKey) {
  const KeyCase& c = GetParam();
  PushKey(c.type, c.key, c.modifiers);
  const MSG msg = Take();
  EXPECT_EQ(msg.hwnd, hwnd_);
  EXPECT_EQ(msg.message, c.message);
  EXPECT_EQ(msg.wParam, c.virtual_key);
}

// SDL key codes for letters are lower case and virtual keys are upper case, so SDLK_a must come
// out as 'A'. Function keys count up from 0x70: F12 is 0x70 + 11 = 0x7B. The system messages are
// expected for F10, for Alt itself, and for a key pressed with either Alt held.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMessages,
    ::testing::Values(
        KeyCase{"LetterDown", SDL_KEYDOWN, SDLK_a, KMOD_NONE, WM_KEYDOWN, 'A'},
        KeyCase{"LetterUp", SDL_KEYUP, SDLK_z, KMOD_NONE, WM_KEYUP, 'Z'},
        KeyCase{"Digit", SDL_KEYDOWN, SDLK_7, KMOD_NONE, WM_KEYDOWN, '7'},
        KeyCase{"Space", SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE, WM_KEYDOWN, 0x20},
        KeyCase{"Escape", SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, WM_KEYDOWN, 0x1B},
        KeyCase{"F1", SDL_KEYDOWN, SDLK_F1, KMOD_NONE, WM_KEYDOWN, 0x70},
        KeyCase{"F12", SDL_KEYUP, SDLK_F12, KMOD_NONE, WM_KEYUP, 0x7B},
        KeyCase{"F10IsASystemKey", SDL_KEYDOWN, SDLK_F10, KMOD_NONE, WM_SYSKEYDOWN, 0x79},
        KeyCase{"AltItself", SDL_KEYDOWN, SDLK_LALT, KMOD_NONE, WM_SYSKEYDOWN, VK_MENU},
        KeyCase{"AltReleased", SDL_KEYUP, SDLK_RALT, KMOD_NONE, WM_SYSKEYUP, VK_MENU},
        KeyCase{"LetterWithAlt", SDL_KEYDOWN, SDLK_x, KMOD_LALT, WM_SYSKEYDOWN, 'X'},
        KeyCase{"AltF4", SDL_KEYDOWN, SDLK_F4, KMOD_RALT, WM_SYSKEYDOWN, VK_F4}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(Messages, AnUnmappedKeyGivesNoMessage) {
  PushKey(SDL_KEYDOWN, SDLK_VOLUMEUP, KMOD_NONE);
  MSG msg{};
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, AKeyReachesTheProcedureAndTheDefaultDoesNothingWithIt) {
  PushKey(SDL_KEYDOWN, SDLK_F4, KMOD_NONE);  // F4 without Alt is no close request
  PushKey(SDL_KEYUP, SDLK_F4, KMOD_NONE);
  DispatchAll();
  EXPECT_EQ(Recorded().Kinds(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  EXPECT_EQ(Recorded().messages[0].wParam, WPARAM{VK_F4});
  // Called directly, past the queue and the recording procedure, to check the default's return
  // value by itself.
  EXPECT_EQ(DefWindowProcA(hwnd_, WM_KEYDOWN, 'A', 1), 0);
  EXPECT_TRUE(WindowAlive());
}

// One key press runs the whole chain: the default procedure turns Alt+F4 into WM_SYSCOMMAND with
// SC_CLOSE, that into WM_CLOSE, and that into destruction. Entry 1 of the record is therefore the
// system command.
TEST_F(Messages, AltF4BecomesTheCloseRequest) {
  PushKey(SDL_KEYDOWN, SDLK_F4, KMOD_LALT);
  DispatchAll();
  EXPECT_EQ(Recorded().Kinds(),
            (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(Recorded().messages[1].wParam, WPARAM{SC_CLOSE});
  EXPECT_FALSE(WindowAlive());
}

// The character arrives before F2 although F2 was pushed earlier, so a typed character stays next
// to its own key. The key message carries the virtual key, while WM_CHAR carries the lower-case
// 'q'. F2 has no character and adds none.
TEST_F(Messages, TranslateMessagePostsTheCharacterOfAPrintableKey) {
  PushKey(SDL_KEYDOWN, SDLK_q, KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDLK_F2, KMOD_NONE);
  DispatchAll();
  EXPECT_EQ(Recorded().Kinds(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYDOWN}));
  EXPECT_EQ(Recorded().messages[1].wParam, WPARAM{'q'});
}

struct ButtonCase {
  const char* name;
  Uint32 type;
  Uint8 button;
  UINT message;
};

class ButtonMessages : public Messages, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonMessages, CarryThePointInTheClientArea) {
  SDL_Event event{};
  event.type = GetParam().type;
  event.button.windowID = WindowId();
  event.button.button = GetParam().button;
  event.button.x = 37;
  event.button.y = 81;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  const MSG msg = Take();
  EXPECT_EQ(msg.hwnd, hwnd_);
  EXPECT_EQ(msg.message, GetParam().message);
  // x fills the low 16 bits and y the next 16: 37 + 81 * 65536 = 5308453.
  EXPECT_EQ(msg.lParam, LPARAM{37 | (81 << 16)});
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonMessages,
    ::testing::Values(
        ButtonCase{"LeftDown", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, WM_LBUTTONDOWN},
        ButtonCase{"LeftUp", SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, WM_LBUTTONUP},
        ButtonCase{"RightDown", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, WM_RBUTTONDOWN},
        ButtonCase{"RightUp", SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, WM_RBUTTONUP},
        ButtonCase{"MiddleDown", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN},
        ButtonCase{"MiddleUp", SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, WM_MBUTTONUP}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(Messages, MotionBecomesWmMouseMoveWithTheButtonsHeld) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = WindowId();
  event.motion.state = SDL_BUTTON_LMASK;
  event.motion.x = -2;  // dragged past the left edge
  event.motion.y = 300;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  const MSG msg = Take();
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(msg.wParam & kMkLButton, kMkLButton);
  // -2 must be cut to 16 bits, 0xFFFE, before y is joined to it. Sign-extended to 32 bits it would
  // set the upper half to ones and y would be lost; here the result is 0x012CFFFE.
  EXPECT_EQ(msg.lParam, LPARAM{0xFFFE | (300 << 16)});
}

TEST_F(Messages, PostedMessagesComeInOrderWithTheirParameters) {
  const Uint32 before = SDL_GetTicks();
  ASSERT_TRUE(PostMessageA(hwnd_, WM_NULL, 1, 2));
  ASSERT_TRUE(PostMessageA(hwnd_, WM_CLOSE, 3, 4));
  const MSG first = Take();
  const MSG second = Take();
  EXPECT_EQ(first.message, static_cast<UINT>(WM_NULL));
  EXPECT_EQ(first.wParam, WPARAM{1});
  EXPECT_EQ(first.lParam, LPARAM{2});
  EXPECT_EQ(second.message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(second.wParam, WPARAM{3});
  EXPECT_EQ(second.lParam, LPARAM{4});
  // The two bounds show that message times run on the same clock as SDL_GetTicks.
  EXPECT_GE(first.time, before);
  EXPECT_LE(second.time, SDL_GetTicks());
}

TEST_F(Messages, PmNoremoveLeavesTheMessageWaiting) {
  PostMessageA(hwnd_, WM_CLOSE, 0, 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// Three messages wait, the oldest for the other window. The first peek passes over it to hwnd_'s
// key, since a range of 0 to 0 lets all kinds through. The second accepts any window but just the
// mouse range. With hwnd_ then empty, the close request is still there, so filtering skips
// messages without losing them.
TEST_F(Messages, FiltersTakeOnlyTheirWindowAndRange) {
  const HWND other = MakeWindow();
  ASSERT_NE(other, nullptr);
  PostMessageA(other, WM_CLOSE, 0, 0);
  PostMessageA(hwnd_, WM_KEYDOWN, 0, 0);
  PostMessageA(hwnd_, WM_MOUSEMOVE, 0, 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, hwnd_, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MBUTTONUP, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, hwnd_, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, other);
}

TEST_F(Messages, SendMessageCallsTheProcedureAtOnce) {
  Recorded().forward_to_default = false;
  EXPECT_EQ(SendMessageA(hwnd_, WM_KEYDOWN, 'B', 0), kHandled);
  EXPECT_EQ(Recorded().Kinds(), std::vector<UINT>{WM_KEYDOWN});
  MSG msg{};
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// Covers both ways a message can outlive its window: one still in the queue, and a copy the caller
// already holds. The record is cleared after DestroyWindow because WM_DESTROY was delivered during
// that call. From then on, dispatching and sending return 0 and posting fails.
TEST_F(Messages, NothingIsDeliveredToAWindowThatIsGone) {
  PostMessageA(hwnd_, WM_KEYDOWN, 'A', 0);
  MSG stale{hwnd_, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
  ASSERT_TRUE(DestroyWindow(hwnd_));
  Recorded().messages.clear();
  MSG msg{};
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessageA(&stale), 0);
  EXPECT_EQ(SendMessageA(hwnd_, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(PostMessageA(hwnd_, WM_CLOSE, 0, 0));
  EXPECT_TRUE(Recorded().messages.empty());
}

// A null handle is accepted for posting, unlike the handle of a destroyed window, but there is no
// procedure to call, so dispatching gives 0.
TEST_F(Messages, AThreadMessageWaitsAndIsDispatchedToNoOne) {
  ASSERT_TRUE(PostMessageA(nullptr, WM_NULL, 5, 0));
  const MSG msg = Take();
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.wParam, WPARAM{5});
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_TRUE(Recorded().messages.empty());
}

}  // namespace
}  // namespace quorvale::win32_test
