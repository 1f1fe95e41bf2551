// A private X server for one test: Xvfb picks a free display itself and says which on a pipe.
#pragma once

#include <memory>
#include <string>

#include "tests/e2e/child_process.h"

namespace quorvale::e2e {

class XvfbServer {
 public:
  // Starts the server and waits until it accepts clients; Display() is empty if it did not.
  XvfbServer();
  ~XvfbServer();  // ends the server by its PID

  const std::string& Display() const { return display_; }
  // Ends the server now, as the end of a desktop session does.
  void Stop();

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace quorvale::e2e
