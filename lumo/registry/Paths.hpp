#pragma once
// Current-user folders and path placeholders: "shell:<folder>" names and "%NAME%" variables.
// The placeholders and the common folders are the platform's, under the library's names.
#include <string>

#include "platform/system/SystemPaths.hpp"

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
using platform::ExpandPath;
using platform::ExpandEnvironmentVars;
using platform::ExpandShellFolders;
// Lower-cases with the user's locale.
using platform::LowerCaseUser;

}  // namespace lumo
