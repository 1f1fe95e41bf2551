/*
 * Splits the text into lines and accepts it only if there is a single one with the wanted start.
 */
#include "tests/e2e/stderr_check.h"

#include <sstream>
#include <vector>

namespace quorvale::e2e {

::testing::AssertionResult IsOneLineStartingWith(const std::string& text,
                                                 const std::string& start) {
  std::istringstream stream(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  // The text must go on after start: "cat.bmp: " alone fails. A final newline adds no second line.
  if (lines.size() == 1 && lines[0].rfind(start, 0) == 0 && lines[0].size() > start.size()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "stderr is not one line starting \"" << start << "\":\n"
                                       << text;
}

}  // namespace quorvale::e2e
