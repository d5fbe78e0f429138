/*
 * Reads the current user's theme settings from the registry on each call, turns the system version
 * into one number and passes targets to the shell. The functions share no state.
 */
#include "vela/Utilities.hpp"

#include <windows.h>

#include <cstdint>

#include "platform/system/Registry.hpp"
#include "platform/system/Shell.hpp"
#include "platform/system/SystemInfo.hpp"
#include "vela/ColorFunctions.hpp"

namespace vela {

bool GetAppsUseDarkTheme() {
  platform::TRegistry registry(KEY_READ);
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly(L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize\\")) return false;
  if (!registry.ValueExists(L"AppsUseLightTheme")) return false;
  // Any number other than 1 counts as dark, so 0 and 2 both give true.
  return registry.ReadInteger(L"AppsUseLightTheme") != 1;
}

platform::TColor GetSystemAccentColor(bool Brighten) {
  platform::TColor result = 0xD77800;
  platform::TRegistry registry(KEY_READ);
  registry.SetRootKey(HKEY_CURRENT_USER);
  // The unsigned remainder removes a top byte of 0xFF: 0xFFD77800 becomes 0xD77800. If the key or
  // value is missing, the default above stays.
  if (registry.OpenKeyReadOnly(L"Software\\Microsoft\\Windows\\DWM\\") && registry.ValueExists(L"AccentColor"))
    result = static_cast<std::uint32_t>(registry.ReadInteger(L"AccentColor")) % 0xFF000000u;
  if (Brighten) result = ChangeColorBrightness(result, 50);
  return result;
}

float GetWindowsVersion() {
  const platform::TOSVersion v = platform::GetOSVersion();
  return static_cast<float>(v.Major + v.Minor / 10.0);
}

void ShellOpen(const std::wstring& Target) { platform::ShellExecuteVerb(L"open", Target, L"", L"", SW_HIDE); }

}  // namespace vela
