// Stand-in for Windows' timeout.exe, which Wine 8 lacks: "timeout /t N [/nobreak]" waits N seconds.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  long seconds = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (_wcsicmp(argv[i], L"/t") == 0) seconds = std::wcstol(argv[i + 1], nullptr, 10);
  if (seconds > 0) Sleep(static_cast<DWORD>(seconds) * 1000);
  return 0;
}
