#include "lumo/registry/Paths.hpp"

#include "lumo/registry/Registry.hpp"

namespace lumo {
namespace {

const wchar_t* const kUserShellFolders =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

}  // namespace

// A null result tells GetUserFolder to use the profile folder, which is taken from the environment
// instead of a registry value.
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

std::wstring GetUserFolder(TUserFolder Folder) {
  const wchar_t* name = UserShellFolderValueName(Folder);
  if (!name) return ExpandPath(L"%USERPROFILE%");
  // A value of another type gives an empty text and the registry object's read-error message.
  const std::wstring raw = TWinRegistry().GetStringValue(kUserShellFolders, name);
  return raw.empty() ? std::wstring() : ExpandPath(raw);
}

std::wstring GetCommonFolder(TCommonFolder Folder) {
  return platform::ReadCommonFolder(Folder == TCommonFolder::cfPrograms ? L"Common Programs" : L"Common Desktop");
}

}  // namespace lumo
