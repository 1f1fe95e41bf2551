// The frame AdjustWindowRect adds, and the windows CreateWindowExA makes from it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/platform/win32/window_test_fixture.h"

namespace quorvale::win32_test {
namespace {

// Checks the arithmetic between a window's outer rectangle and its client area in both directions.
// AdjustWindowRect grows a client rectangle by insets that depend on the style and the menu;
// CreateWindowExA takes the outer size and has to remove the same insets, because the SDL window
// is only as large as the client area. The creation tests then follow a window from hidden to
// shown, painted and destroyed, reading SDL's flags and the messages the fixture recorded. A class
// has to be registered before a window is made.
constexpr DWORD kProgramStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

struct FrameCase {
  const char* name;
  DWORD style;
  BOOL menu;
  RECT expected_insets;  // how far each edge moves outwards
};

class AdjustedFrame : public WindowLayerTest, public ::testing::WithParamInterface<FrameCase> {};

// The differences are taken so that outwards is positive on all four sides. With the Program case
// the rectangle becomes {7, -6, 113, 223}, which gives 3, 26, 3 and 3. Starting away from the
// origin also catches code that overwrites the edges instead of moving them.
TEST_P(AdjustedFrame, MovesEachEdgeOutByTheFrame) {
  const FrameCase& c = GetParam();
  RECT rect{10, 20, 110, 220};
  ASSERT_TRUE(AdjustWindowRect(&rect, c.style, c.menu));
  EXPECT_EQ(10 - rect.left, c.expected_insets.left);
  EXPECT_EQ(20 - rect.top, c.expected_insets.top);
  EXPECT_EQ(rect.right - 110, c.expected_insets.right);
  EXPECT_EQ(rect.bottom - 220, c.expected_insets.bottom);
}

// The insets add up from parts: a plain caption frame is 3 wide and a sizing frame 4, the caption
// adds 23 at the top (3 + 23 = 26, 4 + 23 = 27), and a menu adds 20 more (26 + 20 = 46).
INSTANTIATE_TEST_SUITE_P(
    Styles, AdjustedFrame,
    ::testing::Values(FrameCase{"Bare", WS_OVERLAPPED, FALSE, {0, 0, 0, 0}},
                      FrameCase{"Program", kProgramStyle, FALSE, {3, 26, 3, 3}},
                      FrameCase{"Overlapped", WS_OVERLAPPEDWINDOW, FALSE, {4, 27, 4, 4}},
                      FrameCase{"SizingFrameOnly", WS_THICKFRAME, FALSE, {4, 4, 4, 4}},
                      FrameCase{"ProgramWithMenu", kProgramStyle, TRUE, {3, 46, 3, 3}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(AdjustWindowRectArguments, RefusesANullRectangle) {
  EXPECT_FALSE(AdjustWindowRect(nullptr, kProgramStyle, FALSE));
}

class AdjustedWindow : public WindowLayerTest, public ::testing::WithParamInterface<DWORD> {};

// A client rectangle adjusted and handed to CreateWindowExA comes back as the client area.
TEST_P(AdjustedWindow, HasTheClientAreaThatWasAdjusted) {
  RegisterTestClass();
  RECT rect{0, 0, 512, 512};
  // For kProgramStyle this gives {-3, -26, 515, 515}, so the window is asked for at 518 by 541 and
  // has to come back as 512 by 512.
  AdjustWindowRect(&rect, GetParam(), FALSE);
  const HWND hwnd = MakeWindow(rect.right - rect.left, rect.bottom - rect.top, GetParam());
  ASSERT_NE(hwnd, nullptr);
  // Starts at -1 so that a call which leaves the rectangle untouched fails the checks.
  RECT client{-1, -1, -1, -1};
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.right, 512);
  EXPECT_EQ(client.bottom, 512);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(SdlWindowOf(hwnd), &width, &height);
  EXPECT_EQ(width, 512);
  EXPECT_EQ(height, 512);
}

INSTANTIATE_TEST_SUITE_P(Styles, AdjustedWindow,
                         ::testing::Values(WS_OVERLAPPED, kProgramStyle, WS_OVERLAPPEDWINDOW,
                                           WS_THICKFRAME));

struct ResizeCase {
  DWORD style;
  bool resizable;
};

class WindowResizing : public WindowLayerTest, public ::testing::WithParamInterface<ResizeCase> {};

// A fixed window has its minimum and maximum size both pinned to the client size, not the outer
// one: 300 by 200 in kProgramStyle leaves 294 by 171. Resizable windows return early, as no limits
// are expected of them here.
TEST_P(WindowResizing, FollowsTheSizingFrameAndMaximiseBox) {
  RegisterTestClass();
  const HWND hwnd = MakeWindow(300, 200, GetParam().style);
  ASSERT_NE(hwnd, nullptr);
  SDL_Window* window = SdlWindowOf(hwnd);
  EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE) != 0, GetParam().resizable);
  if (GetParam().resizable) return;
  int client_w = 0, client_h = 0, min_w = 0, min_h = 0, max_w = 0, max_h = 0;
  SDL_GetWindowSize(window, &client_w, &client_h);
  SDL_GetWindowMinimumSize(window, &min_w, &min_h);
  SDL_GetWindowMaximumSize(window, &max_w, &max_h);
  EXPECT_EQ(min_w, client_w);
  EXPECT_EQ(min_h, client_h);
  EXPECT_EQ(max_w, client_w);
  EXPECT_EQ(max_h, client_h);
}

// Either style bit is enough: the last case has a maximise box but no sizing frame and is still
// resizable.
INSTANTIATE_TEST_SUITE_P(Styles, WindowResizing,
                         ::testing::Values(ResizeCase{kProgramStyle, false},
                                           ResizeCase{WS_OVERLAPPED, false},
                                           ResizeCase{WS_OVERLAPPEDWINDOW, true},
                                           ResizeCase{WS_THICKFRAME, true},
                                           ResizeCase{WS_CAPTION | WS_MAXIMIZEBOX, true}));

using WindowCreation = WindowLayerTest;

TEST_F(WindowCreation, StartsHiddenWithTheCaptionInUtf8) {
  RegisterTestClass();
  // "Quorvale の窓" in code page 932.
  const HWND hwnd =
      CreateWindowExA(0, "TestClass", "Quorvale \x82\xcc\x91\x8b", kProgramStyle, CW_USEDEFAULT,
                      CW_USEDEFAULT, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  SDL_Window* window = SdlWindowOf(hwnd);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN, 0u);
  // SDL takes titles as UTF-8, so the two double-byte characters come back as three bytes each.
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Quorvale \xe3\x81\xae\xe7\xaa\x93");
}

// The frame alone takes 6 across and 29 down, so 2 by 2 would leave -4 by -27; each side is raised
// to 1.
TEST_F(WindowCreation, AnOuterSizeSmallerThanTheFrameLeavesOnePixel) {
  RegisterTestClass();
  const HWND hwnd = MakeWindow(2, 2, kProgramStyle);
  ASSERT_NE(hwnd, nullptr);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 1);
  EXPECT_EQ(client.bottom, 1);
}

TEST_F(WindowCreation, AGivenPositionPlacesTheOuterCorner) {
  RegisterTestClass();
  const HWND hwnd = CreateWindowExA(0, "TestClass", "", kProgramStyle, 100, 50, 200, 200, nullptr,
                                    nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(SdlWindowOf(hwnd), &x, &y);
  // Adjusting an empty rectangle yields the bare insets, left -3 and top -26. SDL's position is
  // that of the client area, so the outer corner (100, 50) puts it at (103, 76).
  RECT frame{0, 0, 0, 0};
  AdjustWindowRect(&frame, kProgramStyle, FALSE);
  EXPECT_EQ(x, 100 - frame.left);
  EXPECT_EQ(y, 50 - frame.top);
}

// The result is the earlier visibility, not success: the first show returns false although it
// works, and repeating a show or a hide returns the state already reached.
TEST_F(WindowCreation, ShowWindowReportsTheVisibilityBefore) {
  RegisterTestClass();
  const HWND hwnd = MakeWindow();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_EQ(SDL_GetWindowFlags(SdlWindowOf(hwnd)) & SDL_WINDOW_HIDDEN, 0u);
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_NE(SDL_GetWindowFlags(SdlWindowOf(hwnd)) & SDL_WINDOW_HIDDEN, 0u);
  EXPECT_FALSE(ShowWindow(hwnd, SW_HIDE));
}

TEST_F(WindowCreation, UpdateWindowSendsOnePaintAfterShowing) {
  RegisterTestClass();
  const HWND hwnd = MakeWindow();
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_TRUE(UpdateWindow(hwnd));
  EXPECT_TRUE(UpdateWindow(hwnd));  // nothing left to paint: no second WM_PAINT
  // Compares the whole list, so a second paint or any other recorded message fails the test too.
  EXPECT_EQ(Recorded().Kinds(), std::vector<UINT>{WM_PAINT});
}

TEST_F(WindowCreation, DestroyWindowSendsWmDestroyAndRetiresTheHandle) {
  RegisterTestClass();
  const HWND hwnd = MakeWindow();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(Recorded().Kinds(), std::vector<UINT>{WM_DESTROY});
  RECT client{};
  // Only a change from ERROR_SUCCESS is asked for, so the test does not tie the layer to one error
  // code for a retired handle.
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(GetClientRect(hwnd, &client));
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
}

}  // namespace
}  // namespace quorvale::win32_test
