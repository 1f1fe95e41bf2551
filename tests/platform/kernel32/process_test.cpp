// The process's own calls: its standard error handle and its module.
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

namespace quorvale::kernel32_test {
namespace {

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

TEST(ModuleHandle, IsNonNullAndStableForTheProgramItself) {
  const HMODULE module = GetModuleHandleA(nullptr);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), module);
}

TEST(ModuleHandle, OfAnotherModuleIsNullWithTheReason) {
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetModuleHandleA("user32.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace quorvale::kernel32_test
