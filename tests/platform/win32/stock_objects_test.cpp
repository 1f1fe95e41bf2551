// The handles of the stock objects and system resources the layer hands out.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/platform/win32/window_test_fixture.h"

namespace quorvale::win32_test {
namespace {

using StockHandles = WindowLayerTest;

TEST_F(StockHandles, AreNonNullDistinctAndStable) {
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  const HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(brush, nullptr);
  EXPECT_NE(static_cast<void*>(arrow), brush);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
  EXPECT_EQ(GetStockObject(BLACK_BRUSH), brush);
}

TEST_F(StockHandles, UnknownOnesAreNull) {
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), IDC_ARROW), nullptr);  // no cursor resources
  EXPECT_EQ(GetStockObject(1000), nullptr);
}

}  // namespace
}  // namespace quorvale::win32_test
