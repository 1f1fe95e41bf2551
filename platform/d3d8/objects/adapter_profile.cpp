/*
 * Keeps one adapter profile and one list of device creation attempts in function-local statics;
 * the platform functions read and append to them, and the seam functions replace, reset, read or
 * clear them.
 */
#include "platform/d3d8/objects/adapter_profile.h"

namespace quorvale::platform {
namespace {

seams::AdapterProfile& Profile() {
  static seams::AdapterProfile profile;
  return profile;
}

std::vector<seams::CreateAttempt>& Attempts() {
  static std::vector<seams::CreateAttempt> attempts;
  return attempts;
}

}  // namespace

const seams::AdapterProfile& CurrentAdapterProfile() { return Profile(); }

void RecordCreateAttempt(const seams::CreateAttempt& attempt) { Attempts().push_back(attempt); }

}  // namespace quorvale::platform

namespace quorvale::seams {

void SetAdapterProfile(const AdapterProfile& profile) { platform::Profile() = profile; }
void ResetAdapterProfile() { platform::Profile() = AdapterProfile{}; }

// Returns the live list, so later records and clears show through the reference.
const std::vector<CreateAttempt>& CreateDeviceAttempts() { return platform::Attempts(); }
void ClearCreateDeviceAttempts() { platform::Attempts().clear(); }

}  // namespace quorvale::seams
