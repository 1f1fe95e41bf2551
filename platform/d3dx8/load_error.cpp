/*
 * Both functions share one static status, so a reference from LastLoadFailure changes with the
 * next outcome kept.
 */
#include "platform/d3dx8/load_error.h"

namespace quorvale::d3dx8 {

namespace {
LoadStatus& Kept() {
  static LoadStatus kept;
  return kept;
}
}  // namespace

void KeepLoadOutcome(const LoadStatus& status) { Kept() = status.ok() ? LoadStatus{} : status; }

const LoadStatus& LastLoadFailure() { return Kept(); }

}  // namespace quorvale::d3dx8
