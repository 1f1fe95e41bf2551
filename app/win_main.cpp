#include <d3d8.h>
#include <d3dx8.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/frame.h"
#include "app/main_window.h"
#include "gfx/device.h"
#include "gfx/globals.h"
#include "gfx/resources.h"

namespace {

const char kClassName[] = "MyApp";
// By design the caption names controls the program does not have: nothing shoots, no camera moves
// and SPACE resets nothing (the window procedure answers only the close request).
const char kCaption[] = "Quorvale - [Left-click]:Shoot [Right-Drag]:Camera Control [SPACE]:reset";
const DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;  // fixed size: no sizing frame

// Started without a console (a click in the file manager), a GUI program's stderr goes nowhere.
bool HasStderr() {
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  return handle != NULL && handle != INVALID_HANDLE_VALUE;
}

// A start that fails says why in one line: on stderr, or in a box where nobody would see that.
void ReportStartFailure(const char* what, const char* reason) {
  const std::string line = std::string(what) + ": " + reason;
  if (HasStderr()) {
    std::fprintf(stderr, "%s\n", line.c_str());
  } else {
    MessageBoxA(NULL, line.c_str(), "MyApp", MB_ICONERROR);
  }
}

// System texts end in a line break, which would split the line.
void TrimLineEnd(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) {
    text[--length] = '\0';
  }
}

void ReportLastWindowError(const char* what) {
  char reason[256] = "unknown reason";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, GetLastError(),
                 0, reason, sizeof(reason), NULL);
  TrimLineEnd(reason);
  ReportStartFailure(what, reason);
}

void ReportSceneFailure(SceneStep step, HRESULT hr) {
  ReportStartFailure(step == kSceneLoadPicture ? "cat.bmp" : "cannot create the render targets",
                     ErrorText(hr).c_str());
}

HWND CreateMainWindow(HINSTANCE hInstance) {
  RECT rect = {0, 0, static_cast<LONG>(kWindowSize), static_cast<LONG>(kWindowSize)};
  AdjustWindowRect(&rect, kWindowStyle, FALSE);

  WNDCLASSA windowClass;
  std::memset(&windowClass, 0, sizeof(windowClass));
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = hInstance;
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kClassName;
  if (RegisterClassA(&windowClass) == 0) {
    ReportLastWindowError("cannot register the window class");
    return NULL;
  }

  HWND hwnd =
      CreateWindowExA(0, kClassName, kCaption, kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                      rect.right - rect.left, rect.bottom - rect.top, NULL, NULL, hInstance, NULL);
  if (hwnd == NULL) ReportLastWindowError("cannot open a window");
  return hwnd;
}

void RunMainLoop() {
  MSG msg;
  while (g_bQuit == 0) {
    if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      RenderOneFrame();
    }
  }
}

}  // namespace

// 0 after a normal close; 1 when the start failed, after one line on stderr that names the cause.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  g_bQuit = 0;
  HWND hwnd = CreateMainWindow(hInstance);
  if (hwnd == NULL) return 1;

  bool started = false;
  if (FAILED(InitDevice(hwnd))) {
    if (g_pD3D != NULL) ReportStartFailure("Direct3D", "cannot create a device for the window");
  } else {
    SceneStep failedStep = kSceneLoadPicture;
    const HRESULT hr = InitSceneResources(g_pDevice, &failedStep);
    if (FAILED(hr)) {
      ReportSceneFailure(failedStep, hr);
      g_bQuit = 1;
    }
    started = SUCCEEDED(hr);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    RunMainLoop();
  }

  Teardown();
  return started ? 0 : 1;
}
