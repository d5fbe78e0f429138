/*
 * Builds the list of folders, beyond the current user's own, to be searched for shortcuts, and
 * words each place for messages. The walk goes through the registry's profile list, takes a
 * programs folder and a desktop for each profile that qualifies, and ends with the two common
 * folders. Candidates pass through one normalising check and one list of folders already seen,
 * seeded with the caller's, so the caller's folders must be known first. Nothing here opens or
 * deletes a shortcut.
 */
#include "app/steps/ShortcutPlaces.hpp"

#include <windows.h>

#include "app/safety/ProtectedFolders.hpp"
#include "app/safety/TargetSafety.hpp"
#include "lumo/foundation/PathExpansion.hpp"
#include "lumo/registry/Paths.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"

namespace app {
namespace {

constexpr wchar_t kProfileList[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr wchar_t kShellFolders[] = L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
// Where Windows puts them in a profile whose own settings are not loaded.
constexpr wchar_t kDefaultPrograms[] = L"AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
constexpr wchar_t kDefaultDesktop[] = L"Desktop";

// Empty means "leave this folder out", and callers test for that. The trailing delimiter is
// dropped so that both spellings of a folder compare as one name.
std::wstring Resolved(const std::wstring& folder) {
  if (folder.empty() || !platform::IsAbsolutePath(folder) || !IsLiteralPath(folder)) return {};
  return platform::ExcludeTrailingPathDelimiter(ResolvePath(folder));
}

// The profile's own folder when its settings are loaded (the user is signed in): the value of
// its "User Shell Folders" with its profile placeholder replaced. A value that needs any other
// placeholder would be expanded with this user's values, so the default stands instead.
std::wstring ProfileFolder(const std::wstring& sid, const std::wstring& profile, const wchar_t* value,
                           const wchar_t* fallback) {
  platform::TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_USERS);
  if (reg.OpenKeyReadOnly(sid + kShellFolders)) {
    try {
      std::wstring raw = reg.ReadString(value);
      const std::wstring placeholder = L"%userprofile%";
      // Lowercasing ASCII keeps the length, so the placeholder's 13 characters can be cut from the
      // original: with profile C:\Users\x, "%USERPROFILE%\Desktop" becomes "C:\Users\x\Desktop".
      if (lumo::AsciiLower(raw).starts_with(placeholder)) raw = profile + raw.substr(placeholder.size());
      if (!raw.empty() && raw.find(L'%') == std::wstring::npos) return raw;
    } catch (const platform::ERegistryException&) {
    }
  }
  // Reached when the key does not open, the value cannot be read or is empty, or a percent sign is
  // left in it.
  return platform::IncludeTrailingPathDelimiter(profile) + fallback;
}

}  // namespace

std::vector<TShortcutFolder> OtherShortcutFolders(const std::vector<std::wstring>& OwnFolders) {
  std::vector<TShortcutFolder> places;
  // The current user's own folders are step 1's first part; no folder is read twice.
  std::vector<std::wstring> seen;
  for (const std::wstring& own : OwnFolders)
    if (const std::wstring folder = Resolved(own); !folder.empty()) seen.push_back(folder);
  const std::wstring ownProfile = Resolved(lumo::GetUserFolder(lumo::TUserFolder::ufProfile));
  // The first scope to name a folder keeps it: a common folder that is also some profile's is
  // listed as that profile's. The scan is linear because names are compared as file names, not as
  // plain strings.
  const auto add = [&](const std::wstring& path, bool startMenu, TShortcutScope scope, const std::wstring& profile) {
    const std::wstring folder = Resolved(path);
    if (folder.empty()) return;
    for (const std::wstring& earlier : seen)
      if (platform::SameFileName(earlier, folder)) return;
    seen.push_back(folder);
    places.push_back({folder, startMenu, scope, profile});
  };

  platform::TRegistry list(KEY_READ | KEY_WOW64_64KEY);
  list.SetRootKey(HKEY_LOCAL_MACHINE);
  if (list.OpenKeyReadOnly(kProfileList)) {
    for (const std::wstring& sid : list.GetKeyNames()) {
      platform::TRegistry entry(KEY_READ | KEY_WOW64_64KEY);
      entry.SetRootKey(HKEY_LOCAL_MACHINE);
      if (!IsPlainName(sid) || !entry.OpenKeyReadOnly(std::wstring(kProfileList) + L"\\" + sid)) continue;
      std::wstring profile;
      try {
        profile = Resolved(lumo::ExpandEnvironmentVars(entry.ReadString(L"ProfileImagePath")));
      } catch (const platform::ERegistryException&) {
        // One unreadable profile entry is passed over; the remaining ones are still looked at.
        continue;
      }
      // A profile's registry entry can outlive its folder, so the folder must exist too.
      if (profile.empty() || platform::SameFileName(profile, ownProfile) || !platform::DirectoryExists(profile))
        continue;
      add(ProfileFolder(sid, profile, L"Programs", kDefaultPrograms), true, TShortcutScope::OtherProfile, profile);
      add(ProfileFolder(sid, profile, L"Desktop", kDefaultDesktop), false, TShortcutScope::OtherProfile, profile);
    }
  }
  add(lumo::GetCommonFolder(lumo::TCommonFolder::cfPrograms), true, TShortcutScope::Common, L"");
  add(lumo::GetCommonFolder(lumo::TCommonFolder::cfDesktop), false, TShortcutScope::Common, L"");
  return places;
}

std::wstring Described(const TShortcutFolder& Place) {
  const std::wstring what = Place.StartMenu ? L"Start menu" : L"desktop";
  switch (Place.Scope) {
    case TShortcutScope::CurrentUser: return L"the current user's " + what;
    case TShortcutScope::OtherProfile: return L"the " + what + L" of the profile " + Place.Profile;
    case TShortcutScope::Common: return L"the common " + what;
  }
  // Reached only by a scope value outside the enumeration.
  return what;
}

}  // namespace app
