#include "app/LockedFiles.hpp"

#include <windows.h>

#include "app/UninstallLog.hpp"
#include "lumo/foundation/PathExpansion.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/SystemInfo.hpp"

namespace app {
namespace {

bool Scheduled = false;

// A deletion at the next restart runs as the system, long after this run has looked at the
// tree: in a folder that a user may change meanwhile, a junction put in place of a folder on
// the way would lead it out of the application's folder. So only what lies under a Program
// Files folder, which administrators alone may change, is left for the restart.
bool UnderProgramFiles(const std::wstring& Path) {
  const std::wstring target = lumo::AsciiLower(Path);
  for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432"}) {
    wchar_t value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) continue;
    const std::wstring root = lumo::AsciiLower(platform::IncludeTrailingPathDelimiter(value));
    if (target.size() > root.size() && target.starts_with(root)) return true;
  }
  return false;
}

}  // namespace

bool IsInUseError(unsigned long Code) {
  // A running executable refuses deletion with "access denied"; open files with a sharing or
  // lock violation, mapped ones with their own code.
  return Code == ERROR_SHARING_VIOLATION || Code == ERROR_LOCK_VIOLATION || Code == ERROR_USER_MAPPED_FILE ||
         Code == ERROR_ACCESS_DENIED;
}

bool ScheduleAtRestart(const std::wstring& Path) {
  static const bool elevated = platform::IsElevated();
  if (!elevated) return false;
  if (!UnderProgramFiles(ShownPath(Path))) {
    LogLine(L"Not left for the restart (outside Program Files): \"" + ShownPath(Path) + L"\"");
    return false;
  }
  const std::wstring path = platform::ToLongPath(Path);
  if (!MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
    LogLine(L"Cannot schedule \"" + ShownPath(Path) + L"\" for removal at restart: " +
            platform::SystemErrorMessage(GetLastError()));
    return false;
  }
  Scheduled = true;
  LogLine(L"Scheduled for removal at restart: \"" + ShownPath(Path) + L"\"");
  return true;
}

bool RestartPending() { return Scheduled; }

}  // namespace app
