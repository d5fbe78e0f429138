#pragma once
// Small system queries of the Fluent library: the apps' dark mode, the accent colour, the
// system version, and opening a document or URL through the shell.
#include <string>

#include "platform/core/Types.hpp"

namespace vela {

// True only when Themes\Personalize of the current user holds AppsUseLightTheme and it is
// not 1; a missing key or value means light. A value of another type raises.
bool GetAppsUseDarkTheme();

// The system accent colour of lumo::ReadSystemAccentColor, brightened by 50 when Brighten.
platform::TColor GetSystemAccentColor(bool Brighten);

// Major version plus minor / 10 (6.1 for 6.1).
float GetWindowsVersion();

// The system's user name of the calling thread; a failure raises the system error.
std::wstring CurrentUserName();
// Path without double quotes and with the usual folder variables ("%AppData%", "%Temp%",
// "%ProgramFiles%", ...) replaced, ignoring case, by their standard locations for the
// current user.
std::wstring ReplacePathVariables(const std::wstring& Path);
// A current-user folder by the kinds of lumo::TUserFolder (0: the profile), from the user's
// "User Shell Folders" with ReplacePathVariables; empty for an unknown kind.
std::wstring GetUserShellFolder(int Kind);

// The shell's "open" verb on Target, hidden, unchecked.
void ShellOpen(const std::wstring& Target);

}  // namespace vela
