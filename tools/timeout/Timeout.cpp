// Stand-in for Windows' timeout.exe, which Wine 8 lacks: "timeout /t N [/nobreak]" waits N
// seconds. Like Windows' own, it refuses at once, with status 1, when its input is not a
// console (a hidden command interpreter, a pipe, a file), so that what relies on it there
// fails here as it fails on Windows.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) {
    std::fputs("ERROR: Input redirection is not supported, exiting the process immediately.\n", stderr);
    return 1;
  }
  long seconds = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (_wcsicmp(argv[i], L"/t") == 0) seconds = std::wcstol(argv[i + 1], nullptr, 10);
  if (seconds > 0) Sleep(static_cast<DWORD>(seconds) * 1000);
  return 0;
}
