#pragma once
// Facts about the system and the user this process runs for.
#include <string>

namespace platform {

struct TOSVersion {
  unsigned Major = 0, Minor = 0, Build = 0;
};

TOSVersion GetOSVersion();  // the real version, not the one a manifest-less program is shown
std::wstring GetCurrentUserName();
std::wstring GetSystemFolder();   // C:\Windows\System32
std::wstring GetWindowsFolder();  // C:\Windows
bool IsElevated();

}  // namespace platform
