#include "app/UninstallLog.hpp"

#include <windows.h>

#include <cwchar>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"

namespace app {
namespace {

platform::UniqueFileHandle LogFile;

}  // namespace

void OpenLog(const std::wstring& FileName) {
  // Appending, with every other writer allowed in, so that the first process and its copy
  // can write to one file; each line is a single write at its end.
  platform::UniqueFileHandle file(CreateFileW(platform::ToLongPath(FileName).c_str(), FILE_APPEND_DATA,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    // Read before the message is built, since the calls made for it could replace the error code.
    const DWORD code = GetLastError();
    throw platform::EInOutError(L"The log file \"" + FileName + L"\" cannot be opened: " +
                                    platform::SystemErrorMessage(code), code);
  }
  // Reached only after a successful open, so a failed one leaves LogFile as it was.
  LogFile = std::move(file);
}

bool LogOpen() { return static_cast<bool>(LogFile); }

void LogLine(const std::wstring& Text) {
  if (!LogFile) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The longest stamp takes 37 characters with a ten-digit process id, so 64 leaves room.
  wchar_t stamp[64];
  std::swprintf(stamp, 64, L"%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu] ", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond, now.wMilliseconds, GetCurrentProcessId());
  // Stamp, text and line end are joined first: with separate writes, the other process's line
  // could land between them.
  const std::string line = platform::ToUtf8(stamp + Text + L"\r\n");
  DWORD written = 0;
  // The result is not examined: a failed write loses the line, but the uninstall goes on.
  WriteFile(LogFile.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::wstring ShownPath(const std::wstring& Path) {
  // Tested before the shorter prefix, which matches too: "\\?\UNC\srv\data" becomes "\\srv\data".
  // Letter case is kept, as the result is for display.
  if (Path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + Path.substr(8);
  if (Path.rfind(L"\\\\?\\", 0) == 0) return Path.substr(4);
  return Path;
}

}  // namespace app
