// MessageBoxA and MessageBoxW: text converted from code page 932 or UTF-16, one line on stderr,
// no box without a display.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/seams/window_seam.h"
#include "tests/platform/win32/window_test_fixture.h"

namespace quorvale::win32_test {
namespace {

// Shows boxes through both interfaces and checks two results: the line captured from stderr, and
// the text, caption and type that LastMessageBox recorded. A capture starts before a call and is
// read after it, since reading ends the capture. The same UTF-8 text is expected whether the input
// was narrow or wide.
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
  // The carriage return and the line feed become a space apiece, hence the two spaces between the
  // words.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Caption: first  second\n");
  EXPECT_EQ(seams::LastMessageBox()->text, "first\r\nsecond");  // the box itself keeps them
}

// What the program does: the CP932 text made wide, shown through the wide interface.
TEST_F(MessageBox, TheWideBoxShowsTheConvertedText) {
  WCHAR text[64];
  WCHAR caption[16];
  // A length of -1 converts the terminator too, so the buffer can be passed on as it is. A result
  // of 0 would mean the conversion failed.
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
  // The literal is split before b because a hex escape takes in the hex digits that follow it, and
  // b is one.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error: a\xef\xbf\xbd"
            "b\n");
}

// Passes after other tests in the same process just if the recorded box is cleared between tests.
TEST_F(MessageBox, NoBoxIsRecordedBeforeTheFirst) {
  EXPECT_FALSE(seams::LastMessageBox().has_value());
}

}  // namespace
}  // namespace quorvale::win32_test
