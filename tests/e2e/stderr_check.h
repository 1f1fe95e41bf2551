// What the program may write on stderr: a failure says why in exactly one line; a sanitizer report
// or stray output is a fault too.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace quorvale::e2e {

// Exactly one line, starting with start and saying something after it.
::testing::AssertionResult IsOneLineStartingWith(const std::string& text, const std::string& start);

}  // namespace quorvale::e2e
