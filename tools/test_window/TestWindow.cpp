// A minimal windowed program for the process tests: it closes, with status 0, only when its
// window is asked to close (WM_CLOSE), as a polite task kill does. With -foreground among its
// arguments it shows its window and takes the foreground (another program going active); with
// -stubborn it never closes when asked, as a program with unsaved work that waits for its user
// (without a display it runs without a window, until it is ended).
#include <windows.h>

#include <cwchar>

namespace {
bool Stubborn = false;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      if (!Stubborn) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  Stubborn = wcsstr(commandLine, L"-stubborn") != nullptr;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"UninstallerTestWindow";
  if (!RegisterClassW(&windowClass)) return 2;
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Test window", WS_OVERLAPPEDWINDOW, 0, 0, 160, 120,
                                nullptr, nullptr, instance, nullptr);
  // Without a display there is no window to ask: a stubborn program then just runs on.
  if (!window && Stubborn) Sleep(INFINITE);
  if (!window) return 3;
  if (wcsstr(commandLine, L"-foreground")) {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
