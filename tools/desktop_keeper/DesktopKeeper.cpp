// Holds the prefix's desktop for a whole test run.
//
// Wine starts its desktop process (explorer.exe /desktop) for the first program that needs
// the desktop and ends it a moment after the last such program has ended. The desktop process
// inherits the standard streams of the program that started it, so a test that happened to be
// that program kept ctest's output pipe open through the desktop process for as long as any
// other test ran: ctest saw it pass and then waited on it until its timeout.
//
// Started before the tests with its streams on /dev/null, this program is the one that starts
// the desktop process, and it keeps it alive between tests. Once the desktop is up it creates
// the file named on its command line; it ends when the wineserver is stopped, or after a day.
#include <windows.h>

namespace {
bool DesktopIsUp() {
  DWORD owner = 0;
  HWND desktop = GetDesktopWindow();  // starts the desktop process if there is none
  return desktop && GetWindowThreadProcessId(desktop, &owner) && owner != GetCurrentProcessId();
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const ULONGLONG deadline = GetTickCount64() + 120000;
  while (!DesktopIsUp()) {
    if (GetTickCount64() > deadline) return 3;
    Sleep(50);
  }
  HANDLE ready = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (ready == INVALID_HANDLE_VALUE) return 4;
  CloseHandle(ready);
  Sleep(24 * 60 * 60 * 1000);
  return 0;
}
