#include "lumo/registry/Paths.hpp"

#include <windows.h>

#include <optional>

#include "lumo/foundation/PathExpansion.hpp"
#include "lumo/registry/Registry.hpp"
#include "platform/system/Environment.hpp"
#include "platform/system/Registry.hpp"

namespace lumo {
namespace {

const wchar_t* const kUserShellFolders =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Replaces shell folder names from one "Shell Folders" key.
std::wstring ExpandFrom(HKEY root, const std::wstring& text) {
  platform::TRegistry reg(KEY_READ);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\")) return text;
  return ExpandShellFoldersWith(
      text, reg.GetValueNames(),
      [&reg](const std::wstring& name) {
        try {
          return reg.ReadString(name);
        } catch (const platform::ERegistryException&) {
          return std::wstring();
        }
      },
      LowerCaseUser);
}

}  // namespace

const wchar_t* UserShellFolderValueName(TUserFolder folder) {
  switch (folder) {
    case TUserFolder::ufProfile: return nullptr;
    case TUserFolder::ufAppData: return L"AppData";
    case TUserFolder::ufLocalAppData: return L"Local AppData";
    case TUserFolder::ufDocuments: return L"Personal";
    case TUserFolder::ufPictures: return L"My Pictures";
    case TUserFolder::ufDesktop: return L"Desktop";
    case TUserFolder::ufMusic: return L"My Music";
    case TUserFolder::ufVideos: return L"My Video";
    case TUserFolder::ufNetHood: return L"NetHood";
    case TUserFolder::ufRecent: return L"Recent";
    case TUserFolder::ufStartMenu: return L"Start Menu";
    case TUserFolder::ufStartup: return L"Startup";
    case TUserFolder::ufDownloads: return L"{374DE290-123F-4565-9164-39C4925E467B}";
    case TUserFolder::ufPrograms: return L"Programs";
  }
  return nullptr;
}

std::wstring LowerCaseUser(const std::wstring& Text) {
  std::wstring out = Text;
  if (!out.empty()) CharLowerBuffW(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

std::wstring GetUserFolder(TUserFolder Folder) {
  const wchar_t* name = UserShellFolderValueName(Folder);
  if (!name) return ExpandPath(L"%USERPROFILE%");
  // A value of another type gives an empty text and the registry object's read-error message.
  const std::wstring raw = TWinRegistry().GetStringValue(kUserShellFolders, name);
  return raw.empty() ? std::wstring() : ExpandPath(raw);
}

std::wstring GetCommonFolder(TCommonFolder Folder) {
  platform::TRegistry folders(KEY_READ | KEY_WOW64_64KEY);
  folders.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!folders.OpenKeyReadOnly(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders")) return {};
  std::wstring raw;
  try {
    raw = folders.ReadString(Folder == TCommonFolder::cfPrograms ? L"Common Programs" : L"Common Desktop");
  } catch (const platform::ERegistryException&) {
    return {};
  }
  platform::TRegistry profiles(KEY_READ | KEY_WOW64_64KEY);
  profiles.SetRootKey(HKEY_LOCAL_MACHINE);
  const bool listed = profiles.OpenKeyReadOnly(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList");
  const auto shared = [&](const wchar_t* value) -> std::optional<std::wstring> {
    if (!listed) return std::nullopt;
    try {
      const std::wstring folder = ExpandEnvironmentVars(profiles.ReadString(value));
      if (!folder.empty()) return folder;
    } catch (const platform::ERegistryException&) {
    }
    return std::nullopt;
  };
  return ExpandEnvironmentVarsWith(raw, [&](const std::wstring& name) -> std::optional<std::wstring> {
    const std::wstring lower = AsciiLower(name);
    if (lower == L"programdata" || lower == L"allusersprofile") return shared(L"ProgramData");
    if (lower == L"public") return shared(L"Public");
    return platform::GetEnvVar(name);
  });
}

std::wstring ExpandPath(const std::wstring& Text) { return ExpandEnvironmentVars(ExpandShellFolders(Text)); }

std::wstring ExpandEnvironmentVars(const std::wstring& Text) {
  return ExpandEnvironmentVarsWith(Text, [](const std::wstring& name) { return platform::GetEnvVar(name); });
}

std::wstring ExpandShellFolders(const std::wstring& Text) {
  if (Text.find(L"shell:") == std::wstring::npos) return Text;
  return ExpandFrom(HKEY_CURRENT_USER, ExpandFrom(HKEY_LOCAL_MACHINE, Text));
}

}  // namespace lumo
