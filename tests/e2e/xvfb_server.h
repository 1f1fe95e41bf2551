// A private X server for one test: Xvfb picks a free display itself and says which on a pipe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"

namespace quorvale::e2e {

class XvfbServer {
 public:
  // A screen of 1024 x 768 at 24 bits, true-colour.
  inline static const std::vector<std::string> kTrueColour24 = {"-screen", "0", "1024x768x24"};

  // Starts the server with the screen described and waits until it accepts clients; Display() is
  // empty if it did not.
  explicit XvfbServer(const std::vector<std::string>& screen = kTrueColour24);
  ~XvfbServer();  // ends the server by its PID

  const std::string& Display() const { return display_; }
  // Ends the server now, as the end of a desktop session does.
  void Stop();

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace quorvale::e2e
