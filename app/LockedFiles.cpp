#include "app/LockedFiles.hpp"

#include <windows.h>

#include "app/UninstallLog.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/SystemInfo.hpp"

namespace app {
namespace {

bool Scheduled = false;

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
