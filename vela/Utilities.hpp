#pragma once
// Small system queries of the Fluent library: the apps' dark mode, the accent colour, the
// system version, and opening a document or URL through the shell.
#include <string>

#include "platform/core/Types.hpp"

namespace vela {

// True only when Themes\Personalize of the current user holds AppsUseLightTheme and it is
// not 1; a missing key or value means light. A value of another type raises.
bool GetAppsUseDarkTheme();

// The current user's DWM AccentColor without its 0xFF top byte (0xD77800 when absent),
// brightened by 50 when Brighten. A value of another type raises.
platform::TColor GetSystemAccentColor(bool Brighten);

// Major version plus minor / 10 (6.1 for 6.1).
float GetWindowsVersion();

// The shell's "open" verb on Target, hidden, unchecked.
void ShellOpen(const std::wstring& Target);

}  // namespace vela
