// Creates the Direct3D object and a windowed 512 x 512 device for the main window, trying device
// types and vertex-processing behaviours in a fixed order; and the one teardown of the program.
#pragma once

#include <windows.h>

// S_OK once g_pDevice exists; E_FAIL otherwise (with a message box when Direct3D is missing).
HRESULT InitDevice(HWND hwnd);

// Releases the scene resources, then the device, then the Direct3D object, whichever exist; every
// global is null afterwards, so it is safe after a start that failed at any step.
void Teardown();
