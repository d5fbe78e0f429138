#pragma once
// Path placeholders expanded from the running system ("%NAME%" from the environment,
// "shell:<folder>" from the machine's and the user's shell folders) and the folders that
// every user's Start menu and desktop show.
#include <string>

namespace platform {

// ExpandShellFolders, then ExpandEnvironmentVars.
std::wstring ExpandPath(const std::wstring& Text);
std::wstring ExpandEnvironmentVars(const std::wstring& Text);
// The machine's "Shell Folders" names first, then the current user's.
std::wstring ExpandShellFolders(const std::wstring& Text);
// Lower-cases with the user's locale.
std::wstring LowerCaseUser(const std::wstring& Text);

// The common folder named ValueName ("Common Programs", "Common Desktop") in the machine's
// "User Shell Folders", expanded; its placeholders for the shared folders (ProgramData,
// Public, ALLUSERSPROFILE) are read from the system's profile list, not from the caller's
// environment. Empty when it cannot be read.
std::wstring ReadCommonFolder(const std::wstring& ValueName);

}  // namespace platform
