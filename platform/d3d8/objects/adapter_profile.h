// The adapter profile in force, as the rest of the layer reads it (the seam sets it).
#pragma once

#include "platform/seams/adapter_seam.h"

namespace quorvale::platform {

const seams::AdapterProfile& CurrentAdapterProfile();
void RecordCreateAttempt(const seams::CreateAttempt& attempt);

}  // namespace quorvale::platform
