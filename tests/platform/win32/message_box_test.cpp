// MessageBoxA: text converted from code page 932, one line on stderr, no box without a display.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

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

TEST(Cp932NullText, IsEmpty) {
  EXPECT_EQ(win32::Cp932ToUtf8(static_cast<const char*>(nullptr)), "");
}

}  // namespace
}  // namespace quorvale::win32_test
