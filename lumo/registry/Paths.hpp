#pragma once
// Current-user folders and path placeholders: "shell:<folder>" names and "%NAME%" variables.
#include <string>

namespace lumo {

enum class TUserFolder {
  ufProfile, ufAppData, ufLocalAppData, ufDocuments, ufPictures, ufDesktop, ufMusic, ufVideos,
  ufNetHood, ufRecent, ufStartMenu, ufStartup, ufDownloads, ufPrograms
};

// The folder's value name under "User Shell Folders"; null for the profile, which has none.
const wchar_t* UserShellFolderValueName(TUserFolder Folder);
// The folder's path from the current user's "User Shell Folders", expanded; empty when it
// cannot be read (a value that is no text also shows the registry read error).
std::wstring GetUserFolder(TUserFolder Folder);
// The folders that every user's Start menu and desktop show.
enum class TCommonFolder { cfPrograms, cfDesktop };
// The common folder from the machine's "User Shell Folders", expanded; its placeholders for
// the shared folders (ProgramData, Public, ALLUSERSPROFILE) are read from the system's profile
// list, not from the caller's environment. Empty when it cannot be read.
std::wstring GetCommonFolder(TCommonFolder Folder);
// ExpandShellFolders, then ExpandEnvironmentVars.
std::wstring ExpandPath(const std::wstring& Text);
std::wstring ExpandEnvironmentVars(const std::wstring& Text);
std::wstring ExpandShellFolders(const std::wstring& Text);
// Lower-cases with the user's locale.
std::wstring LowerCaseUser(const std::wstring& Text);

}  // namespace lumo
