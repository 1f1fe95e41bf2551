// D3DXGetErrorStringA gives the kept reason for the loader's last failure and a generic text for
// any other result, always cut to fit and terminated.
#include <gtest/gtest.h>

#include <d3dx8.h>

#include <cstring>
#include <string>

#include "platform/d3dx8/load_error.h"

namespace quorvale::d3dx8 {
namespace {

// Hands load outcomes to KeepLoadOutcome, then asks D3DXGetErrorStringA for a text and compares it
// with the exact words expected. The kept outcome is state shared by both calls and outlives a
// single test, so the order of calls decides the answer and the fixture resets it afterwards. The
// helper fills its buffer with '#' first, so leftover filler would show up in a comparison, and
// returns what stands before the first terminator.
std::string ErrorString(HRESULT hr, UINT length = 256) {
  std::string buffer(length, '#');
  EXPECT_EQ(D3DXGetErrorStringA(hr, buffer.data(), length), S_OK);
  return buffer.substr(0, std::strlen(buffer.c_str()));
}

class ErrorStringTest : public ::testing::Test {
 protected:
  // Without this reset a reason kept by one test could answer for a result asked about in the
  // next.
  void TearDown() override { KeepLoadOutcome(Loaded()); }
};

TEST_F(ErrorStringTest, TheLastFailureGivesItsOwnReason) {
  KeepLoadOutcome(NoSuchFile("/some/folder"));
  EXPECT_EQ(ErrorString(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), "no such file in /some/folder");
}

TEST_F(ErrorStringTest, OtherResultsGiveTheGenericText) {
  // The kept failure has another result than the two asked about below, so its folder must not
  // appear in their texts.
  KeepLoadOutcome(NoSuchFile("/some/folder"));
  EXPECT_EQ(ErrorString(D3DXERR_INVALIDDATA), "not a picture this program can read");
  EXPECT_EQ(ErrorString(E_OUTOFMEMORY), "out of memory");
}

TEST_F(ErrorStringTest, ASuccessForgetsTheReason) {
  KeepLoadOutcome(IsADirectory());
  KeepLoadOutcome(Loaded());
  EXPECT_EQ(ErrorString(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)), "cannot be read");
}

TEST_F(ErrorStringTest, ALaterFailureReplacesTheEarlierOne) {
  KeepLoadOutcome(NoSuchFile("/first"));
  KeepLoadOutcome(NoSuchFile("/second"));
  EXPECT_EQ(ErrorString(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), "no such file in /second");
}

TEST_F(ErrorStringTest, EveryLoaderResultHasAText) {
  const HRESULT results[] = {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
                             HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED),
                             D3DXERR_INVALIDDATA,
                             HRESULT_FROM_WIN32(ERROR_HANDLE_EOF),
                             D3DERR_NOTAVAILABLE,
                             E_OUTOFMEMORY,
                             D3DERR_INVALIDCALL};
  for (HRESULT hr : results) {
    const std::string text = ErrorString(hr);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("unknown"), std::string::npos) << text;
  }
}

TEST_F(ErrorStringTest, UnknownResultsShowTheirNumber) {
  // The cast is needed because the value has its top bit set and does not fit a positive HRESULT.
  EXPECT_EQ(ErrorString(static_cast<HRESULT>(0x8123ABCDu)), "unknown error 0x8123ABCD");
}

TEST_F(ErrorStringTest, CutsToFitAndTerminates) {
  KeepLoadOutcome(NoSuchFile("/some/folder"));
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // The length counts the terminator: 6 leaves room for the five characters "no su" and a zero at
  // index 5. The array is longer than that, so index 6 can show an overrun.
  ASSERT_EQ(D3DXGetErrorStringA(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), buffer, 6), S_OK);
  EXPECT_STREQ(buffer, "no su");
  EXPECT_EQ(buffer[6], '#');  // nothing written past the length given
  // A length of 1 holds the terminator alone, which still counts as success.
  ASSERT_EQ(D3DXGetErrorStringA(E_OUTOFMEMORY, buffer, 1), S_OK);
  EXPECT_STREQ(buffer, "");
}

TEST_F(ErrorStringTest, RefusesABufferItCannotWriteTo) {
  char buffer[4];
  EXPECT_EQ(D3DXGetErrorStringA(E_FAIL, nullptr, 16), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXGetErrorStringA(E_FAIL, buffer, 0), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace quorvale::d3dx8
