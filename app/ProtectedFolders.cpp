// The folders that no install report may name for removal, read from this system.
#include <windows.h>

#include "app/MainUnit.hpp"
#include "app/TargetSafety.hpp"
#include "lumo/Paths.hpp"
#include "platform/system/Environment.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"
#include "platform/system/SystemInfo.hpp"

namespace app {
namespace {

void AddFolderValues(std::vector<std::wstring>& folders, HKEY root, const std::wstring& key) {
  platform::TRegistry reg(KEY_READ);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly(key)) return;
  for (const std::wstring& name : reg.GetValueNames()) {
    try {
      if (const std::wstring value = reg.ReadString(name); !value.empty())
        folders.push_back(lumo::ExpandEnvironmentVars(value));
    } catch (const platform::ERegistryException&) {
      // Not a folder.
    }
  }
}

TProtectedFolders ReadProtectedFolders() {
  TProtectedFolders result;
  result.Trees.push_back(platform::GetWindowsFolder());
  for (const wchar_t* variable :
       {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432", L"CommonProgramFiles", L"CommonProgramFiles(x86)",
        L"CommonProgramW6432", L"ProgramData", L"ALLUSERSPROFILE", L"PUBLIC", L"USERPROFILE", L"APPDATA",
        L"LOCALAPPDATA", L"TEMP", L"TMP", L"SystemRoot", L"windir"})
    if (auto value = platform::GetEnvVar(variable); value && !value->empty()) result.Folders.push_back(*value);
  const wchar_t* const explorer = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
  AddFolderValues(result.Folders, HKEY_CURRENT_USER, std::wstring(explorer) + L"User Shell Folders");
  AddFolderValues(result.Folders, HKEY_CURRENT_USER, std::wstring(explorer) + L"Shell Folders");
  AddFolderValues(result.Folders, HKEY_LOCAL_MACHINE, std::wstring(explorer) + L"User Shell Folders");
  AddFolderValues(result.Folders, HKEY_LOCAL_MACHINE, std::wstring(explorer) + L"Shell Folders");

  platform::TRegistry profiles(KEY_READ | KEY_WOW64_64KEY);
  profiles.SetRootKey(HKEY_LOCAL_MACHINE);
  if (profiles.OpenKeyReadOnly(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList")) {
    try {
      if (const std::wstring folder = profiles.ReadString(L"ProfilesDirectory"); !folder.empty())
        result.ParentsOf.push_back(lumo::ExpandEnvironmentVars(folder));
    } catch (const platform::ERegistryException&) {
    }
  }
  // The folder above the user's own profile holds the other profiles.
  if (auto profile = platform::GetEnvVar(L"USERPROFILE"); profile && !profile->empty())
    result.ParentsOf.push_back(platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(*profile)));
  for (auto* list : {&result.Trees, &result.Folders, &result.ParentsOf})
    for (std::wstring& folder : *list)
      if (const std::wstring full = platform::GetFullPath(folder); !full.empty()) folder = full;
  return result;
}

bool Refuse(const std::wstring& path) {
  ShowDialog(L"Error", L"The install report names a folder that cannot be removed safely: \"" + path + L"\"",
             {platform::TMsgDlgBtn::mbOK});
  return false;
}

}  // namespace

bool CheckUninstallTargets() {
  const TProtectedFolders protectedFolders = ReadProtectedFolders();
  const auto safe = [&](const std::wstring& path) {
    if (!platform::IsAbsolutePath(path)) return false;
    const std::wstring full = platform::GetFullPath(path);
    return !full.empty() && IsSafeTarget(full, protectedFolders);
  };
  if (!safe(Options.InstallPath)) return Refuse(Options.InstallPath);
  // An empty data path only means that the application keeps no data folder.
  if (!Options.AppDataPath.empty() && !safe(Options.AppDataPath)) return Refuse(Options.AppDataPath);
  return true;
}

}  // namespace app
