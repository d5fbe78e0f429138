// The folders that no install report may name for removal, read from this system.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "app/output/ConsoleAndDialogs.hpp"
#include "app/run/RunState.hpp"
#include "app/safety/ProtectedFolders.hpp"
#include "app/safety/TargetSafety.hpp"
#include "lumo/registry/Paths.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Environment.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"
#include "platform/system/SystemInfo.hpp"

namespace app {
namespace {

std::wstring WithoutLongPrefix(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

}  // namespace

// The names come from the folder listing, one component at a time: that also works behind the
// "\\?\" prefix of a long path, where the system's long-name lookup leaves short names as they
// are. Components that do not exist stay as written.
std::wstring ResolvePath(const std::wstring& path) {
  const std::wstring full = WithoutLongPrefix(platform::GetFullPath(path));
  size_t rootEnd = 0;
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') {
    rootEnd = 3;
  } else if (full.rfind(L"\\\\", 0) == 0) {
    const size_t server = full.find(L'\\', 2);
    const size_t share = server == std::wstring::npos ? server : full.find(L'\\', server + 1);
    rootEnd = share == std::wstring::npos ? full.size() : share + 1;
  } else {
    return {};
  }
  std::wstring named = full.substr(0, rootEnd);
  bool exists = true;
  size_t start = rootEnd;
  while (start < full.size()) {
    size_t end = full.find(L'\\', start);
    if (end == std::wstring::npos) end = full.size();
    std::wstring part = full.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (named.back() != L'\\') named += L'\\';
    // A wildcard would list other entries: such a component names no entry of its own.
    if (exists && part.find_first_of(L"*?") == std::wstring::npos) {
      WIN32_FIND_DATAW data;
      platform::UniqueFindHandle find(FindFirstFileW(platform::ToLongPath(named + part).c_str(), &data));
      if (find) part = data.cFileName;
      else exists = false;
    }
    named += part;
  }
  return named;
}

std::wstring FinalPath(const std::wstring& Path) {
  platform::UniqueFileHandle file(CreateFileW(platform::ToLongPath(Path).c_str(), 0,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return {};
  std::wstring name(32768, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= name.size()) return {};
  name.resize(length);
  return WithoutLongPrefix(name);
}

namespace {

// Only a folder written with a short (8.3) name, which always holds a "~", needs the listing
// of each component; the others are made full, since the comparison ignores letter case.
// That keeps start-up from listing some thirty folders' components.
void MakeFull(std::wstring& folder) {
  const std::wstring resolved =
      folder.find(L'~') != std::wstring::npos ? ResolvePath(folder) : WithoutLongPrefix(platform::GetFullPath(folder));
  if (!resolved.empty()) folder = resolved;
}

void AddFolderValues(std::vector<std::wstring>& folders, HKEY root, const std::wstring& key) {
  platform::TRegistry reg(KEY_READ);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly(key)) return;
  // Values of other types name no folder.
  for (const auto& [name, value] : reg.ReadStringValues())
    if (!value.empty()) folders.push_back(lumo::ExpandEnvironmentVars(value));
}

TProtectedFolders ReadProtectedFolders() {
  TProtectedFolders result;
  result.Trees.push_back(platform::GetWindowsFolder());
  for (const wchar_t* variable :
       {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432", L"CommonProgramFiles", L"CommonProgramFiles(x86)",
        L"CommonProgramW6432", L"ProgramData", L"ALLUSERSPROFILE", L"PUBLIC", L"USERPROFILE", L"APPDATA",
        L"LOCALAPPDATA", L"TEMP", L"TMP", L"SystemRoot", L"windir"})
    if (auto value = platform::GetEnvVar(variable); value && !value->empty()) result.Folders.push_back(*value);
  // The folder above the user's own profile holds the other profiles.
  if (auto profile = platform::GetEnvVar(L"USERPROFILE"); profile && !profile->empty())
    result.ParentsOf.push_back(platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(*profile)));
  for (auto* list : {&result.Trees, &result.Folders, &result.ParentsOf})
    for (std::wstring& folder : *list) MakeFull(folder);
  return result;
}

// The folders that the registry names: the shell's settings (some eighty values) and the
// folder of the profiles. Each value is a round trip to the Wine server, about 2 ms in all, so
// they are read only once a target exists to be compared with them: a target that is not there
// has nothing to remove.
void AddRegistryFolders(TProtectedFolders& Protected) {
  const size_t folders = Protected.Folders.size(), parents = Protected.ParentsOf.size();
  const wchar_t* const explorer = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
  AddFolderValues(Protected.Folders, HKEY_CURRENT_USER, std::wstring(explorer) + L"User Shell Folders");
  AddFolderValues(Protected.Folders, HKEY_CURRENT_USER, std::wstring(explorer) + L"Shell Folders");
  AddFolderValues(Protected.Folders, HKEY_LOCAL_MACHINE, std::wstring(explorer) + L"User Shell Folders");
  AddFolderValues(Protected.Folders, HKEY_LOCAL_MACHINE, std::wstring(explorer) + L"Shell Folders");
  platform::TRegistry profiles(KEY_READ | KEY_WOW64_64KEY);
  profiles.SetRootKey(HKEY_LOCAL_MACHINE);
  if (profiles.OpenKeyReadOnly(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList")) {
    try {
      if (const std::wstring folder = profiles.ReadString(L"ProfilesDirectory"); !folder.empty())
        Protected.ParentsOf.push_back(lumo::ExpandEnvironmentVars(folder));
    } catch (const platform::ERegistryException&) {
    }
  }
  for (size_t i = folders; i < Protected.Folders.size(); ++i) MakeFull(Protected.Folders[i]);
  for (size_t i = parents; i < Protected.ParentsOf.size(); ++i) MakeFull(Protected.ParentsOf[i]);
}

// Each protected folder also as the system names it through a handle: a folder that the
// system's settings spell through another drive letter, a share or a link is compared by where
// it is. Only needed, and asked for, once a target exists to be compared with them.
void AddFinalForms(TProtectedFolders& Protected) {
  for (auto* list : {&Protected.Trees, &Protected.Folders, &Protected.ParentsOf}) {
    std::vector<std::wstring> named;
    for (const std::wstring& folder : *list) {
      const bool seen = std::any_of(list->begin(), list->begin() + (&folder - list->data()),
                                    [&](const std::wstring& earlier) { return platform::SameFileName(earlier, folder); });
      if (seen) continue;
      if (const std::wstring final = FinalPath(folder); !final.empty() && !platform::SameFileName(final, folder))
        named.push_back(final);
    }
    list->insert(list->end(), named.begin(), named.end());
  }
}

// True when a folder above the last component of Path (a resolved full path) is a junction or
// a symbolic link: the names that are checked would then not be where the deletion goes. A
// link as the last component is fine, since the deletion removes the link itself.
bool PassesThroughLink(const std::wstring& path) {
  for (size_t end = path.find(L'\\', 3); end != std::wstring::npos && end + 1 < path.size();
       end = path.find(L'\\', end + 1)) {
    const DWORD attributes = GetFileAttributesW(platform::ToLongPath(path.substr(0, end)).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;  // the rest does not exist yet
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
  }
  return false;
}

bool Refuse(const std::wstring& path) {
  ShowDialog(L"Error", L"The install report names a folder that cannot be removed safely: \"" + path + L"\"",
             {platform::TMsgDlgBtn::mbOK});
  return false;
}

}  // namespace

bool CheckUninstallTargets(AppOptions& Options, std::vector<std::wstring>& JudgedWhole) {
  TProtectedFolders protectedFolders = ReadProtectedFolders();
  bool finalForms = false;
  // Judges the path as the report writes it, then resolves it once. The resolved path is the
  // one checked and the one that the uninstall steps delete; resolving it again must not
  // change it, or the folder removed might not be the folder checked.
  const auto resolveSafely = [&](std::wstring& path) {
    if (!platform::IsAbsolutePath(path) || !IsLiteralPath(path)) return false;
    const std::wstring resolved = ResolvePath(path);
    if (resolved.empty() || !IsLiteralPath(resolved) || platform::GetFullPath(resolved) != resolved) return false;
    if (!IsSafeTarget(resolved, protectedFolders) || PassesThroughLink(resolved)) return false;
    // One form of every path: another drive letter, a share or a link on the way may name a
    // protected folder by another spelling, so the folder is judged again by what the system
    // resolves it to.
    // A target that does not exist has nothing to delete and nothing to compare.
    if (const std::wstring final = FinalPath(resolved); !final.empty()) {
      if (!std::exchange(finalForms, true)) {
        AddRegistryFolders(protectedFolders);
        AddFinalForms(protectedFolders);
      }
      if (!IsSafeTarget(final, protectedFolders) || !IsSafeTarget(resolved, protectedFolders)) return false;
      JudgedWhole.push_back(resolved);
    }
    path = resolved;
    return true;
  };
  if (!resolveSafely(Options.InstallPath)) return Refuse(Options.InstallPath);
  // An empty data path only means that the application keeps no data folder.
  if (!Options.AppDataPath.empty() && !resolveSafely(Options.AppDataPath)) return Refuse(Options.AppDataPath);
  return true;
}

bool StillSafeToRemove(const std::vector<std::wstring>& JudgedWhole, const std::wstring& Path) {
  if (std::find(JudgedWhole.begin(), JudgedWhole.end(), Path) != JudgedWhole.end()) return true;
  TProtectedFolders protectedFolders = ReadProtectedFolders();
  AddRegistryFolders(protectedFolders);
  AddFinalForms(protectedFolders);
  const std::wstring final = FinalPath(Path);
  return IsSafeTarget(Path, protectedFolders) && !PassesThroughLink(Path) &&
         (final.empty() || IsSafeTarget(final, protectedFolders));
}

}  // namespace app
