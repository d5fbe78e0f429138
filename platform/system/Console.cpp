#include "platform/system/Console.hpp"

#include <windows.h>

#include "platform/core/Errors.hpp"
#include "platform/system/PathPlaceholders.hpp"
#include "platform/system/Process.hpp"

namespace platform {

bool ParentConsoleAttached = false;

namespace {
// The standard output that this process was started with, taken before anything attaches a
// console and replaces it.
const HANDLE GivenOutput = GetStdHandle(STD_OUTPUT_HANDLE);
}  // namespace

bool StandardOutputRedirected() {
  if (GivenOutput == nullptr || GivenOutput == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(GivenOutput);
  return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

std::wstring GetParentProcessImagePath() {
  const unsigned long parent = GetParentProcessId();
  return parent ? GetProcessImagePath(parent) : std::wstring();
}

bool StartedFromCommandInterpreter() {
  // The process that started this one is the same for the whole run, and naming it means
  // opening it and reading its memory: it is asked for once, at the first line.
  static const bool called = [] {
    std::wstring name = AsciiLower(GetParentProcessImagePath());
    if (const auto slash = name.rfind(L'\\'); slash != std::wstring::npos) name.erase(0, slash + 1);
    return name == L"cmd.exe" || name == L"powershell.exe" || name == L"pwsh.exe";
  }();
  return called;
}

bool AttachParentConsole(bool Force) {
  if (ParentConsoleAttached) return false;
  if (!StartedFromCommandInterpreter() && !Force) return false;
  AttachConsole(ATTACH_PARENT_PROCESS);
  // A GUI program whose output is not redirected has no standard output after attaching;
  // the console's own output buffer takes its place.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) {
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) SetStdHandle(STD_OUTPUT_HANDLE, console);  // lives until the process ends
  }
  ParentConsoleAttached = true;
  return true;
}

void WriteConsoleLine(const std::wstring& Text) {
  // A pipe or a file that the caller gave as standard output gets the line whoever the caller is.
  const bool redirected = StandardOutputRedirected();
  if (!redirected && !ParentConsoleAttached && !AttachParentConsole(false)) return;
  const HANDLE out = redirected ? GivenOutput : GetStdHandle(STD_OUTPUT_HANDLE);
  const std::wstring line = Text + L"\r\n";
  DWORD mode = 0, written = 0;
  bool ok;
  if (out != nullptr && out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode)) {
    ok = WriteConsoleW(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  } else {
    // A pipe or a file gets UTF-8, which a runner that captures it reads whatever its code page.
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size, nullptr, nullptr);
    ok = out != nullptr && out != INVALID_HANDLE_VALUE &&
         WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  if (!ok) {
    const DWORD code = GetLastError();
    throw EInOutError(L"Cannot write to the console: " + SystemErrorMessage(code), code);
  }
}

void DetachParentConsole() {
  ParentConsoleAttached = false;
  FreeConsole();
}

}  // namespace platform
