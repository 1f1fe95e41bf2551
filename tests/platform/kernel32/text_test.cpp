// Code page 932 made UTF-8 and, through MultiByteToWideChar, UTF-16.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/kernel32/text.h"

namespace quorvale::kernel32_test {
namespace {

// Each Japanese character takes two bytes here. The second may lie in the ASCII range, as in
// \x94\x73 and \x81\x42, so a converter must take bytes in pairs and not judge each alone.
constexpr char kFailureText[] =
    "Direct3D \x82\xcc\x8d\xec\x90\xac\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81\x42";
constexpr char kFailureTextUtf8[] = "Direct3D の作成に失敗しました。";

struct TextCase {
  const char* name;
  std::string cp932;
  std::string utf8;
};

class Cp932Conversion : public ::testing::TestWithParam<TextCase> {};

TEST_P(Cp932Conversion, GivesTheUtf8Text) {
  // The cast picks the string_view overload; the one taking a pointer is tested at the end with
  // null.
  EXPECT_EQ(kernel32::Cp932ToUtf8(std::string_view(GetParam().cp932)), GetParam().utf8);
}

// Half-width katakana are single bytes, 0xB1 being U+FF71. A lead byte with no second byte becomes
// U+FFFD, written \xef\xbf\xbd. In \x82\x20 the space cannot be a second byte, so only the lead is
// replaced and the space is kept.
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
  // A null buffer with no room asks for the length alone, counted in UTF-16 units and with the NUL
  // when the length passed is -1.
  const int needed = MultiByteToWideChar(932, 0, c.cp932.c_str(), c.length, nullptr, 0);
  EXPECT_EQ(needed, static_cast<int>(c.wide.size()));
  // Four units more than needed, filled with a marker, so that the count returned must be what was
  // written and not the room given.
  std::vector<WCHAR> buffer(c.wide.size() + 4, u'#');
  const int written = MultiByteToWideChar(932, 0, c.cp932.c_str(), c.length, buffer.data(),
                                          static_cast<int>(buffer.size()));
  // Fatal on a mismatch, as the lines below read the buffer by this count.
  ASSERT_EQ(written, static_cast<int>(c.wide.size()));
  EXPECT_EQ(std::u16string(buffer.data(), static_cast<std::size_t>(written)), c.wide);
  EXPECT_EQ(buffer[static_cast<std::size_t>(written)], u'#');  // nothing written past the end
}

// A length of 6 takes in the literal's own NUL after the five letters of MyApp. The Japanese text
// is 9 units for "Direct3D " with its space, 11 characters and the NUL, 21 in all.
INSTANTIATE_TEST_SUITE_P(
    Texts, MultiByteToWide,
    ::testing::Values(WideCase{"AsciiWithItsNul", "MyApp", -1, std::u16string(u"MyApp", 6)},
                      WideCase{"CountedLengthHasNoNul", "MyApp", 2, u"My"},
                      WideCase{"Japanese", kFailureText, -1,
                               std::u16string(u"Direct3D の作成に失敗しました。", 21)},
                      WideCase{"HalfWidthKatakana", "\xb1", 1, u"\uff71"},
                      WideCase{"CutOffLeadByteIsReplaced", "ab\x82", 3, u"ab\ufffd"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// One call that must fail, with the error it must leave behind.
struct RefusedCase {
  const char* name;
  UINT code_page;
  DWORD flags;
  const char* text;
  int length;
  // The room told to the function, which must not exceed the 8 units of the test's buffer.
  int room;
  DWORD error;
};

class MultiByteToWideRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(MultiByteToWideRefused, GivesZeroAndTheReason) {
  const RefusedCase& c = GetParam();
  WCHAR buffer[8] = {};
  // Cleared first, so that the code read afterwards was set by this call.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(MultiByteToWideChar(c.code_page, c.flags, c.text, c.length, buffer, c.room), 0);
  EXPECT_EQ(GetLastError(), c.error);
}

// Each case breaks one rule. TooSmall needs 6 units with the NUL and has 3. The last one uses the
// bytes that were converted with a replacement above; MB_ERR_INVALID_CHARS turns that into a
// refusal.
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

TEST(Cp932NullText, IsEmpty) {
  // The cast is needed to choose the pointer overload, which takes null as an empty text.
  EXPECT_EQ(kernel32::Cp932ToUtf8(static_cast<const char*>(nullptr)), "");
}

}  // namespace
}  // namespace quorvale::kernel32_test
