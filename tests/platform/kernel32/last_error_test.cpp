// GetLastError, SetLastError and the reasons FormatMessageA gives for them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/kernel32/last_error.h"

namespace quorvale::kernel32_test {
namespace {

// Inserts are ignored because the calls here pass no arguments to fill them with.
constexpr DWORD kFromSystem = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

// The buffer starts with a known word, so a call that writes nothing is told from one that writes
// an empty text. The length returned must leave out the closing NUL. Use it for codes that have a
// text: for others the length would be 0 and the check would fail.
std::string Format(DWORD code) {
  char text[256] = "untouched";
  const DWORD length = FormatMessageA(kFromSystem, nullptr, code, 0, text, sizeof(text), nullptr);
  EXPECT_EQ(length, std::strlen(text));
  return text;
}

// Every test starts from no error, whatever the one before left.
class LastError : public ::testing::Test {
 protected:
  void SetUp() override { SetLastError(ERROR_SUCCESS); }
};

TEST_F(LastError, KeepsTheCodeSet) {
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

class KnownCode : public LastError, public ::testing::WithParamInterface<DWORD> {};

TEST_P(KnownCode, HasAText) {
  const std::string text = Format(GetParam());
  EXPECT_FALSE(text.empty());
  // The starting word still being there would mean no text was written.
  EXPECT_NE(text, "untouched");
}

INSTANTIATE_TEST_SUITE_P(Codes, KnownCode,
                         ::testing::Values(ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED,
                                           ERROR_HANDLE_EOF, ERROR_INVALID_PARAMETER,
                                           ERROR_CLASS_ALREADY_EXISTS, ERROR_CANNOT_FIND_WND_CLASS,
                                           ERROR_NO_DISPLAY, kernel32::kErrorInvalidWindowHandle));

TEST_F(LastError, TheCodesHaveDifferentTexts) {
  EXPECT_NE(Format(ERROR_CLASS_ALREADY_EXISTS), Format(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(LastError, AnUnknownCodeWritesNothing) {
  char text[32] = "untouched";
  EXPECT_EQ(FormatMessageA(kFromSystem, nullptr, 0x12345, 0, text, sizeof(text), nullptr), 0u);
  EXPECT_STREQ(text, "untouched");
}

TEST_F(LastError, OnlySystemTextsAreKnown) {
  char text[32] = "untouched";
  // ERROR_FILE_NOT_FOUND does have a system text, so the refusal here comes from the missing flag
  // and not from the code.
  EXPECT_EQ(FormatMessageA(0, nullptr, ERROR_FILE_NOT_FOUND, 0, text, sizeof(text), nullptr), 0u);
  EXPECT_STREQ(text, "untouched");
}

TEST_F(LastError, ALongTextIsCutToTheBuffer) {
  // Room for five characters and the NUL. The length returned is that of the cut text, 5, not of
  // the whole.
  char text[6] = "xxxxx";
  const DWORD length =
      FormatMessageA(kFromSystem, nullptr, ERROR_FILE_NOT_FOUND, 0, text, sizeof(text), nullptr);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(text[5], '\0');
  EXPECT_EQ(std::string(text), Format(ERROR_FILE_NOT_FOUND).substr(0, 5));
  // With no room at all not even the NUL fits, so nothing is copied and the length is 0.
  EXPECT_EQ(FormatMessageA(kFromSystem, nullptr, ERROR_FILE_NOT_FOUND, 0, text, 0, nullptr), 0u);
}

TEST_F(LastError, AKeptReasonBelongsToItsCodeUntilTheNextError) {
  // Taken before the reason is set, to compare with at the end.
  const std::string generic = Format(ERROR_NO_DISPLAY);
  kernel32::SetLastErrorWithReason(ERROR_NO_DISPLAY, "the server went away");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_DISPLAY));
  EXPECT_EQ(Format(ERROR_NO_DISPLAY), "the server went away");
  EXPECT_NE(Format(ERROR_FILE_NOT_FOUND), "the server went away");
  // Setting the very same code again drops the reason, so a later failure cannot show the text of
  // an earlier one.
  SetLastError(ERROR_NO_DISPLAY);
  EXPECT_EQ(Format(ERROR_NO_DISPLAY), generic);
}

}  // namespace
}  // namespace quorvale::kernel32_test
