// Test seam: how many platform objects are alive, so that a test can prove teardown released
// everything exactly once. The program never includes this.
#pragma once

namespace quorvale::seams {

// How many platform objects are alive right now.
int LiveObjectCount();

}  // namespace quorvale::seams
