/*
 * Keeps a list of planned failures that tests add to and the platform's calls count down; a
 * failure is removed once it has been delivered.
 */
#include "platform/common/failure_injection.h"

#include <string>
#include <vector>

#include "platform/seams/failure_seam.h"

namespace quorvale::platform {
namespace {

struct PlannedFailure {
  std::string operation;
  int calls_left;  // the call that brings this to zero fails
  HRESULT result;
};

std::vector<PlannedFailure>& Planned() {
  static std::vector<PlannedFailure> planned;
  return planned;
}

}  // namespace

bool FailureInjected(std::string_view operation, HRESULT& result) {
  auto& planned = Planned();
  for (auto it = planned.begin(); it != planned.end(); ++it) {
    // The name is compared first, so other operations do not count: planned with 2, the first
    // matching call leaves 1 and passes, the second reaches 0 and fails.
    if (it->operation != operation || --it->calls_left > 0) continue;
    result = it->result;
    planned.erase(it);
    return true;
  }
  return false;
}

}  // namespace quorvale::platform

namespace quorvale::seams {

void FailCall(std::string_view operation, int nth, HRESULT result) {
  platform::Planned().push_back({std::string(operation), nth, result});
}

void ClearFailures() { platform::Planned().clear(); }

}  // namespace quorvale::seams
