// Window classes: their records, names and atoms.
#include <SDL.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "tests/platform/win32/window_test_fixture.h"

namespace quorvale::win32_test {
namespace {

using ClassRegistration = WindowLayerTest;

// Registers classes through RegisterClassA and checks what comes back: a non-zero atom, or zero
// with the reason in GetLastError. ValidRecord fills in only the procedure and the name and leaves
// the other fields zero, so a refusal can be put down to what a test changed. Later tests pass the
// atom or a name on to CreateWindowExA. Registrations outlast the call that made them, until
// WindowLayerTest::TearDown clears them.
WNDCLASSA ValidRecord(const char* name) {
  WNDCLASSA record{};
  record.lpfnWndProc = RecordingProc;
  record.lpszClassName = name;
  return record;
}

// The spoil function changes one field of a valid record in place, so each case is refused for
// that field alone.
struct InvalidRecordCase {
  const char* name;
  std::function<void(WNDCLASSA&)> spoil;
};

class InvalidClassRecord : public WindowLayerTest,
                           public ::testing::WithParamInterface<InvalidRecordCase> {};

TEST_P(InvalidClassRecord, IsRefusedAsAnInvalidParameter) {
  WNDCLASSA record = ValidRecord("Spoiled");
  GetParam().spoil(record);
  // Cleared first, so that a code left by an earlier call cannot pass for this one's.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(RegisterClassA(&record), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// IDC_ARROW is a small integer carried in a pointer with no text behind it, so the layer has to
// recognise it before reading any character of the name.
INSTANTIATE_TEST_SUITE_P(
    Records, InvalidClassRecord,
    ::testing::Values(
        InvalidRecordCase{"NullProcedure", [](WNDCLASSA& r) { r.lpfnWndProc = nullptr; }},
        InvalidRecordCase{"NullName", [](WNDCLASSA& r) { r.lpszClassName = nullptr; }},
        InvalidRecordCase{"EmptyName", [](WNDCLASSA& r) { r.lpszClassName = ""; }},
        InvalidRecordCase{"AtomAsName", [](WNDCLASSA& r) { r.lpszClassName = IDC_ARROW; }}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(ClassRegistration, RefusesANullRecord) {
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(RegisterClassA(nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

class DuplicateClassName : public WindowLayerTest,
                           public ::testing::WithParamInterface<const char*> {};

// Class names are compared without regard to case.
TEST_P(DuplicateClassName, IsRefusedAsAlreadyExisting) {
  const WNDCLASSA first = ValidRecord("MyApp");
  // Has to succeed, or the refusal below would not show a clash of names.
  ASSERT_NE(RegisterClassA(&first), 0);
  const WNDCLASSA second = ValidRecord(GetParam());
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(RegisterClassA(&second), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

INSTANTIATE_TEST_SUITE_P(Names, DuplicateClassName, ::testing::Values("MyApp", "myapp", "MYAPP"));

TEST_F(ClassRegistration, GivesEachClassItsOwnNonZeroAtom) {
  const WNDCLASSA first = ValidRecord("First");
  const WNDCLASSA second = ValidRecord("Second");
  const ATOM first_atom = RegisterClassA(&first);
  const ATOM second_atom = RegisterClassA(&second);
  EXPECT_NE(first_atom, 0);
  EXPECT_NE(second_atom, 0);
  EXPECT_NE(first_atom, second_atom);
}

TEST_F(ClassRegistration, AWindowCanNameItsClassByAtom) {
  const WNDCLASSA record = ValidRecord("ByAtom");
  const ATOM atom = RegisterClassA(&record);
  const HWND hwnd = CreateWindowExA(0, MAKEINTRESOURCEA(atom), "", 0, 0, 0, 10, 10, nullptr,
                                    nullptr, nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr);
}

TEST_F(ClassRegistration, AnUnknownClassMakesNoWindowAndStartsNoVideo) {
  RegisterTestClass();
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(
      CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  // Video still being off shows that the class is looked up before SDL's video is started.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(ClassRegistration, AResetForgetsTheClasses) {
  RegisterTestClass();
  // The framework calls TearDown again when the test ends, so it has to bear running twice.
  WindowLayerTest::TearDown();
  RegisterTestClass();  // would fail as a duplicate if the reset had kept it
  EXPECT_NE(MakeWindow(), nullptr);
}

}  // namespace
}  // namespace quorvale::win32_test
