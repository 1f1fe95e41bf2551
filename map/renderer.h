// The frame: seeds render target 0 in the first frame, steps the map from one render target into
// the other whenever more than kIterationIntervalMs have passed, and shows the current one.
#pragma once

#include <d3d8.h>

// Called once per frame inside the scene, with the back buffer as the current render target.
void RenderFrame(IDirect3DDevice8* device);

// Starts the map over: the next frame seeds render target 0 from the picture again, as the first
// one did. For when the render targets have lost their contents.
void RestartMap();
