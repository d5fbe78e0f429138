/*
 * Collects what the tests need to follow relocated uninstaller copies. One helper fetches the
 * quiet command from an installation's record, two look for copies by folder name or by running
 * process, and one backdates a folder. PrivateTemp redirects the temporary folder of this process,
 * which child processes started afterwards inherit, so it must exist before they start.
 */
#include "tests/support/RelocatedRuns.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/core/Handle.hpp"
#include "platform/core/TextEncoding.hpp"
#include "platform/system/Registry.hpp"

namespace testing_support {

std::wstring QuietUninstallString(const SampleInstallation& app) {
  // The record is read in the 64-bit registry view, whatever the bitness of the test program.
  platform::TRegistry reg(KEY_READ | KEY_WOW64_64KEY);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!reg.OpenKeyReadOnly(app.RecordKey())) {
    ADD_FAILURE() << "no uninstall record " << platform::ToUtf8(app.RecordKey());
    return {};
  }
  const std::wstring command = reg.ReadString(L"QuietUninstallString");
  if (command.empty()) ADD_FAILURE() << "no QuietUninstallString in " << platform::ToUtf8(app.RecordKey());
  return command;
}

std::set<std::wstring> CopyFoldersIn(const std::wstring& Folder) {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW data;
  platform::UniqueFindHandle find(FindFirstFileW((Folder + L"\\uninstall-*").c_str(), &data));
  // FindFirstFileW has already filled in the first match, so the name is stored before the search
  // moves on. No match gives an empty set.
  if (find) do names.insert(data.cFileName); while (FindNextFileW(find.get(), &data));
  return names;
}

std::vector<lumo::TProcess> CopiesNaming(const std::wstring& Marker) {
  std::vector<lumo::TProcess> found;
  for (const lumo::TProcess& p : lumo::GetProcessList())
    if (p.Command.find(L"uninstaller_temp.exe") != std::wstring::npos && p.Command.find(Marker) != std::wstring::npos)
      found.push_back(p);
  return found;
}

void MakeOld(const std::wstring& Folder) {
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
  const platform::UniqueFileHandle handle(CreateFileW(Folder.c_str(), FILE_WRITE_ATTRIBUTES,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(handle) << "cannot open " << platform::ToUtf8(Folder);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER old{{now.dwLowDateTime, now.dwHighDateTime}};
  // File times count 100 ns ticks, so an hour is 3600 * 10000000 = 36000000000. Subtracting from
  // the joined 64-bit value carries the borrow between the two halves.
  old.QuadPart -= 3600ULL * 10000000ULL;
  const FILETIME then{old.LowPart, old.HighPart};
  ASSERT_TRUE(SetFileTime(handle.get(), &then, &then, &then));
}

namespace {
std::wstring Variable(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
  return length && length < MAX_PATH * 2 ? std::wstring(value) : std::wstring();
}
}  // namespace

// The folder is created as the first member, while TEMP and TMP still have their old values.
PrivateTemp::PrivateTemp() : folder_(L"temp of its own"), temp_(Variable(L"TEMP")), tmp_(Variable(L"TMP")) {
  SetEnvironmentVariableW(L"TEMP", folder_.Path().c_str());
  SetEnvironmentVariableW(L"TMP", folder_.Path().c_str());
}

// The variables are restored here, before folder_ is destroyed and its directory removed.
PrivateTemp::~PrivateTemp() {
  SetEnvironmentVariableW(L"TEMP", temp_.empty() ? nullptr : temp_.c_str());
  SetEnvironmentVariableW(L"TMP", tmp_.empty() ? nullptr : tmp_.c_str());
}

}  // namespace testing_support
