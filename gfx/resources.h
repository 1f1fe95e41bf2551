// Everything the frame draws with: the picture from cat.bmp, the back buffer, and the two 128 x 128
// render targets, plus the render states that stay fixed for the whole run.
#pragma once

#include <d3d8.h>

#include <string>

// The steps of the set-up, in order, so that a failed start can say which one failed.
enum SceneStep {
  kSceneLoadPicture,    // cat.bmp into a texture
  kSceneRenderTargets,  // the back buffer and the two render targets
};

// S_OK, or the result of the first call that failed; what was acquired stays for the release.
// On failure *failedStep, when given, names the step that failed.
HRESULT InitSceneResources(IDirect3DDevice8* device, SceneStep* failedStep = NULL);

// The words for a failed result, however long: the loader's reason for a failed load names the
// folder it looked in, and no fixed buffer is as long as a folder's name can be; any other
// failure (a render target's, say) gets the text of its code.
std::string ErrorText(HRESULT hr);

// Releases every scene resource that exists, in a fixed order; tolerates null ones.
void ReleaseSceneResources();

// Brings a device that can be reset back: gives up what lives in device memory, resets the
// device, and acquires it again. The render targets come back empty.
HRESULT ResetDeviceAndTargets(IDirect3DDevice8* device, D3DPRESENT_PARAMETERS* params);
