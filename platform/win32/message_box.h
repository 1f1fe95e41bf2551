// The layer's record of the last message box, behind the seam's reader.
#pragma once

namespace quorvale::win32 {

void ForgetLastMessageBox();

}  // namespace quorvale::win32
