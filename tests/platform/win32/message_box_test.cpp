// MessageBoxA and MessageBoxW: text converted from code page 932 or UTF-16, one line on stderr,
// no box without a display; MultiByteToWideChar from code page 932; the standard error handle.
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/seams/window_seam.h"
#include "platform/win32/cp932_text.h"
#include "tests/platform/win32/window_test_fixture.h"

namespace quorvale::win32_test {
namespace {

constexpr char kFailureText[] =
    "Direct3D \x82\xcc\x8d\xec\x90\xac\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81\x42";
constexpr char kFailureTextUtf8[] = "Direct3D の作成に失敗しました。";

using MessageBox = WindowLayerTest;

TEST_F(MessageBox, ConvertsTheTextAndWritesOneLineOnStderr) {
  ::testing::internal::CaptureStderr();
  const int result = MessageBoxA(nullptr, kFailureText, "MyApp", MB_ICONERROR);
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(written, std::string("MyApp: ") + kFailureTextUtf8 + "\n");
  const auto box = seams::LastMessageBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, kFailureTextUtf8);
  EXPECT_EQ(box->caption, "MyApp");
  EXPECT_EQ(box->type, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(MessageBox, ANullCaptionReadsError) {
  ::testing::internal::CaptureStderr();
  MessageBoxA(nullptr, "text", nullptr, MB_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: text\n");
  EXPECT_EQ(seams::LastMessageBox()->caption, "Error");
}

TEST_F(MessageBox, LineBreaksStayOffTheStderrLine) {
  ::testing::internal::CaptureStderr();
  MessageBoxA(nullptr, "first\r\nsecond", "Caption", MB_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Caption: first  second\n");
  EXPECT_EQ(seams::LastMessageBox()->text, "first\r\nsecond");  // the box itself keeps them
}

// What the program does: the CP932 text made wide, shown through the wide interface.
TEST_F(MessageBox, TheWideBoxShowsTheConvertedText) {
  WCHAR text[64];
  WCHAR caption[16];
  ASSERT_GT(MultiByteToWideChar(932, 0, kFailureText, -1, text, 64), 0);
  ASSERT_GT(MultiByteToWideChar(932, 0, "MyApp", -1, caption, 16), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxW(nullptr, text, caption, MB_ICONERROR), IDOK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            std::string("MyApp: ") + kFailureTextUtf8 + "\n");
  const auto box = seams::LastMessageBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, kFailureTextUtf8);
  EXPECT_EQ(box->caption, "MyApp");
}

TEST_F(MessageBox, AWideNullCaptionReadsErrorAndALoneSurrogateIsReplaced) {
  const WCHAR text[] = {u'a', 0xD800, u'b', 0};
  ::testing::internal::CaptureStderr();
  MessageBoxW(nullptr, text, nullptr, MB_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error: a\xef\xbf\xbd"
            "b\n");
}

TEST_F(MessageBox, NoBoxIsRecordedBeforeTheFirst) {
  EXPECT_FALSE(seams::LastMessageBox().has_value());
}

struct TextCase {
  const char* name;
  std::string cp932;
  std::string utf8;
};

class Cp932Conversion : public ::testing::TestWithParam<TextCase> {};

TEST_P(Cp932Conversion, GivesTheUtf8Text) {
  EXPECT_EQ(win32::Cp932ToUtf8(std::string_view(GetParam().cp932)), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932Conversion,
    ::testing::Values(TextCase{"Ascii", "Quorvale [SPACE]:reset", "Quorvale [SPACE]:reset"},
                      TextCase{"Empty", "", ""},
                      TextCase{"Japanese", kFailureText, kFailureTextUtf8},
                      TextCase{"HalfWidthKatakana", "\xb1\xb2", "\xef\xbd\xb1\xef\xbd\xb2"},
                      TextCase{"CutOffLeadByte", "ab\x82", "ab\xef\xbf\xbd"},
                      TextCase{"InvalidPairInTheMiddle", "\x82\x20x", "\xef\xbf\xbd x"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

struct WideCase {
  const char* name;
  std::string cp932;
  int length;           // as passed: -1 for NUL-terminated
  std::u16string wide;  // what is written, with the NUL where it was converted
};

class MultiByteToWide : public ::testing::TestWithParam<WideCase> {};

TEST_P(MultiByteToWide, WritesTheUtf16UnitsAndAsksTheLengthFirst) {
  const WideCase& c = GetParam();
  const int needed = MultiByteToWideChar(932, 0, c.cp932.c_str(), c.length, nullptr, 0);
  EXPECT_EQ(needed, static_cast<int>(c.wide.size()));
  std::vector<WCHAR> buffer(c.wide.size() + 4, u'#');
  const int written = MultiByteToWideChar(932, 0, c.cp932.c_str(), c.length, buffer.data(),
                                          static_cast<int>(buffer.size()));
  ASSERT_EQ(written, static_cast<int>(c.wide.size()));
  EXPECT_EQ(std::u16string(buffer.data(), static_cast<std::size_t>(written)), c.wide);
  EXPECT_EQ(buffer[static_cast<std::size_t>(written)], u'#');  // nothing written past the end
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MultiByteToWide,
    ::testing::Values(WideCase{"AsciiWithItsNul", "MyApp", -1, std::u16string(u"MyApp", 6)},
                      WideCase{"CountedLengthHasNoNul", "MyApp", 2, u"My"},
                      WideCase{"Japanese", kFailureText, -1,
                               std::u16string(u"Direct3D の作成に失敗しました。", 21)},
                      WideCase{"HalfWidthKatakana", "\xb1", 1, u"\uff71"},
                      WideCase{"CutOffLeadByteIsReplaced", "ab\x82", 3, u"ab\ufffd"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

struct RefusedCase {
  const char* name;
  UINT code_page;
  DWORD flags;
  const char* text;
  int length;
  int room;
  DWORD error;
};

class MultiByteToWideRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(MultiByteToWideRefused, GivesZeroAndTheReason) {
  const RefusedCase& c = GetParam();
  WCHAR buffer[8] = {};
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(MultiByteToWideChar(c.code_page, c.flags, c.text, c.length, buffer, c.room), 0);
  EXPECT_EQ(GetLastError(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, MultiByteToWideRefused,
    ::testing::Values(RefusedCase{"TooSmall", 932, 0, "MyApp", -1, 3, ERROR_INSUFFICIENT_BUFFER},
                      RefusedCase{"OtherCodePage", 1252, 0, "MyApp", -1, 8,
                                  ERROR_INVALID_PARAMETER},
                      RefusedCase{"NullText", 932, 0, nullptr, -1, 8, ERROR_INVALID_PARAMETER},
                      RefusedCase{"EmptyCount", 932, 0, "MyApp", 0, 8, ERROR_INVALID_PARAMETER},
                      RefusedCase{"UnknownFlag", 932, 0x1, "MyApp", -1, 8, ERROR_INVALID_PARAMETER},
                      RefusedCase{"InvalidWhenAskedToRefuse", 932, MB_ERR_INVALID_CHARS, "ab\x82",
                                  3, 8, ERROR_NO_UNICODE_TRANSLATION}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Closed and restored at once, before anything else can take the descriptor.
TEST(StandardErrorHandle, IsNullOnlyWhileStderrIsClosed) {
  EXPECT_NE(GetStdHandle(STD_ERROR_HANDLE), nullptr);
  EXPECT_NE(GetStdHandle(STD_ERROR_HANDLE), INVALID_HANDLE_VALUE);
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  close(STDERR_FILENO);
  const HANDLE closed = GetStdHandle(STD_ERROR_HANDLE);
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(closed, nullptr);
}

TEST(Cp932NullText, IsEmpty) {
  EXPECT_EQ(win32::Cp932ToUtf8(static_cast<const char*>(nullptr)), "");
}

}  // namespace
}  // namespace quorvale::win32_test
