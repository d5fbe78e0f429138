#include "app/output/UninstallLog.hpp"

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <vector>

#include "app/resources/Version.h"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/SystemInfo.hpp"

namespace app {
namespace {

platform::UniqueFileHandle LogFile;
std::wstring LogName;  // the open log's full path
bool Holding = false;
std::vector<std::string> Held;
std::string Removals;  // lines of removed entries not written yet
constexpr size_t kRemovalsWritten = 64 * 1024;
unsigned long Removed = 0, Left = 0;

// Local time minus UTC, as the log's stamps carry it, so that lines of machines in other zones
// (or of a run across a change of daylight saving) read in order.
long UtcOffsetMinutes() {
  TIME_ZONE_INFORMATION zone;
  const DWORD kind = GetTimeZoneInformation(&zone);
  long bias = zone.Bias;
  if (kind == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  else if (kind == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  return kind == TIME_ZONE_ID_INVALID ? 0 : -bias;
}

void Write(const std::string& line) {
  DWORD written = 0;
  WriteFile(LogFile.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// "DOMAIN\user" of this process's token, or the bare user name when the lookup fails.
std::wstring AccountName() {
  platform::UniqueKernelHandle token;
  alignas(TOKEN_USER) unsigned char buffer[256];
  DWORD size = 0;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()) &&
      GetTokenInformation(token.get(), TokenUser, buffer, sizeof buffer, &size)) {
    wchar_t name[256], domain[256];
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use;
    if (LookupAccountSidW(nullptr, reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, name, &nameSize, domain,
                          &domainSize, &use))
      return std::wstring(domain) + L"\\" + name;
  }
  return platform::GetCurrentUserName();
}

}  // namespace

void OpenLog(const std::wstring& FileName) {
  // Appending, with every other writer allowed in, so that the first process and its copy
  // can write to one file; each line is a single write at its end.
  platform::UniqueFileHandle file(CreateFileW(platform::ToLongPath(FileName).c_str(), FILE_APPEND_DATA,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD code = GetLastError();
    throw platform::EInOutError(L"The log file \"" + FileName + L"\" cannot be opened: " +
                                    platform::SystemErrorMessage(code), code);
  }
  LogFile = std::move(file);
  LogName = platform::GetFullPath(FileName);
}

void HoldLogLines() { Holding = true; }

void DropHeldLogLines() {
  Holding = false;
  Held.clear();
}

bool LogOpen() { return static_cast<bool>(LogFile); }
bool LogWanted() { return LogFile || Holding; }

const std::wstring& OpenLogName() {
  static const std::wstring none;
  return LogFile ? LogName : none;
}

namespace {

// The stamp that begins every line: local time with its offset from UTC, and the process.
std::wstring Stamp();

void FlushRemovals() {
  if (Removals.empty()) return;
  Write(Removals);
  Removals.clear();
}

}  // namespace

void LogEntryRemoved(const std::wstring& Path, bool Folder) {
  if (!LogFile) return;
  Removals += platform::ToUtf8(Stamp() + (Folder ? L"Removed folder \"" : L"Removed file \"") + ShownPath(Path) + L"\"\r\n");
  if (Removals.size() >= kRemovalsWritten) FlushRemovals();
}

void LogLine(const std::wstring& Text) {
  if (!LogFile && !Holding) return;
  FlushRemovals();
  const std::string line = platform::ToUtf8(Stamp() + Text + L"\r\n");
  if (LogFile) Write(line);
  else Held.push_back(line);
}

namespace {

std::wstring Stamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  wchar_t stamp[80];
  static const long offset = UtcOffsetMinutes();
  std::swprintf(stamp, 80, L"%04u-%02u-%02u %02u:%02u:%02u.%03u%lc%02ld:%02ld [%lu] ", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, offset < 0 ? L'-' : L'+', std::labs(offset) / 60,
                std::labs(offset) % 60, GetCurrentProcessId());
  return stamp;
}

}  // namespace

void LogRunStart() {
  if (!LogFile) return;
  const platform::TOSVersion os = platform::GetOSVersion();
  LogLine(L"Uninstaller " L"" UNINSTALLER_VERSION_TEXT L" on Windows " + std::to_wstring(os.Major) + L"." +
          std::to_wstring(os.Minor) + L"." + std::to_wstring(os.Build) + L", account " + AccountName() +
          (platform::IsElevated() ? L", elevated" : L", not elevated"));
  LogLine(L"Command line: " + std::wstring(GetCommandLineW()));
  for (const std::string& line : Held) Write(line);
  DropHeldLogLines();
}

void CountRemoved(unsigned long Entries) { Removed += Entries; }
void CountLeft(unsigned long Entries) { Left += Entries; }

void LogSummary(int Status, bool RestartNeeded) {
  LogLine(L"Finished: removed " + std::to_wstring(Removed) + L", left " + std::to_wstring(Left) +
          L", restart needed " + (RestartNeeded ? L"yes" : L"no") + L", status " + std::to_wstring(Status));
}

std::wstring ErrorText(unsigned long Code) {
  std::wstring text = platform::SystemErrorMessage(Code);
  while (!text.empty() && (text.back() == L'.' || text.back() == L' ' || text.back() == L'\r' || text.back() == L'\n'))
    text.pop_back();
  return text + L" (error " + std::to_wstring(Code) + L")";
}

std::wstring ShownPath(const std::wstring& Path) {
  if (Path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + Path.substr(8);
  if (Path.rfind(L"\\\\?\\", 0) == 0) return Path.substr(4);
  return Path;
}

}  // namespace app
