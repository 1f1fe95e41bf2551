// The frame bracket of the main loop: clear, begin, RenderFrame, end, present; and getting a lost
// device back.
#pragma once

// Renders and presents one frame on g_pDevice, or waits briefly while the device is lost.
void RenderOneFrame();
