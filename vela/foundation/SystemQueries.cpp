/*
 * Answers small questions about the user's system from the registry, the system calls and a fixed
 * table of folders. The folder functions build on each other: GetUserShellFolder reads a stored
 * path and hands it to ReplacePathVariables, which asks CurrentUserName for the profile folder. A
 * failed user name lookup therefore raises through both.
 */
#include "vela/foundation/SystemQueries.hpp"

#include <windows.h>

#include <iterator>
#include <utility>

#include "lumo/foundation/PathExpansion.hpp"
#include "lumo/registry/AccentColor.hpp"
#include "lumo/registry/Paths.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Registry.hpp"
#include "platform/system/Shell.hpp"
#include "platform/system/SystemInfo.hpp"
#include "vela/foundation/ColorFunctions.hpp"
#include "vela/foundation/Registry.hpp"

namespace vela {

bool GetAppsUseDarkTheme() {
  platform::TRegistry registry(KEY_READ);
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly(L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize\\")) return false;
  if (!registry.ValueExists(L"AppsUseLightTheme")) return false;
  // Only 1 means light, so 0 and also a value such as 2 count as dark.
  return registry.ReadInteger(L"AppsUseLightTheme") != 1;
}

platform::TColor GetSystemAccentColor(bool Brighten) {
  const platform::TColor accent = lumo::ReadSystemAccentColor();
  return Brighten ? ChangeColorBrightness(accent, 50) : accent;
}

float GetWindowsVersion() {
  const platform::TOSVersion v = platform::GetOSVersion();
  // The result is a float, so compare it with 6.1f and not 6.1, which is a different number as a
  // double.
  return static_cast<float>(v.Major + v.Minor / 10.0);
}

std::wstring CurrentUserName() {
  wchar_t buffer[1024];
  // GetUserNameW takes the size in characters, not bytes, hence the element count.
  DWORD size = static_cast<DWORD>(std::size(buffer));
  if (!::GetUserNameW(buffer, &size)) {
    // Read at once, before building the exception can make calls that change it.
    const DWORD error = ::GetLastError();
    throw platform::EOSError(L"GetUserNameW failed", error);
  }
  return buffer;
}

std::wstring ReplacePathVariables(const std::wstring& Path) {
  std::wstring result;
  for (wchar_t c : Path)
    if (c != L'"') result += c;
  const std::wstring home = L"C:\\Users\\" + CurrentUserName();
  // Each name includes its closing percent sign, so %ProgramFiles% does not match inside
  // %ProgramFiles(x86)% and the order of the two is free. For a user called me, %Temp%\a.txt
  // becomes C:\Users\me\AppData\Local\Temp\a.txt.
  const std::pair<const wchar_t*, std::wstring> variables[] = {
      {L"%AppData%", home + L"\\AppData\\Roaming"},
      {L"%LocalAppData%", home + L"\\AppData\\Local"},
      {L"%Public%", L"C:\\Users\\Public"},
      {L"%Temp%", home + L"\\AppData\\Local\\Temp"},
      {L"%Tmp%", home + L"\\AppData\\Local\\Temp"},
      {L"%HomePath%", home + L"\\"},
      {L"%UserProfile%", home + L"\\"},
      {L"%AllUsersProfile%", L"C:\\ProgramData"},
      {L"%CommonProgramFiles%", L"C:\\Program Files\\Common Files"},
      {L"%CommonProgramFiles(x86)%", L"C:\\Program Files (x86)\\Common Files"},
      {L"%HomeDrive%", L"C:\\"},
      {L"%ProgramData%", L"C:\\ProgramData"},
      {L"%ProgramFiles%", L"C:\\Program Files"},
      {L"%ProgramFiles(x86)%", L"C:\\Program Files (x86)"},
      {L"%SystemDrive%", L"C:"},
      {L"%SystemRoot%", L"C:\\Windows"},
      {L"%OneDrive%", home + L"\\Onedrive\\"},
      {L"%OneDriveConsumer%", home + L"\\Onedrive\\"},
      {L"%WindowsApps%", L"C:\\Program Files\\WindowsApps"},
      {L"%UserWindowsApps%", home + L"\\AppData\\Local\\Microsoft\\WindowsApps\\"},
  };
  // Each pass works on the result of the one before; a variable that is not in the table stays in
  // the text as written.
  for (const auto& [name, value] : variables) result = lumo::ReplaceAllIgnoreCase(result, name, value, lumo::AsciiLower);
  return result;
}

std::wstring GetUserShellFolder(int Kind) {
  // Checked before the cast, so only numbers from 0 to ufPrograms become a TUserFolder.
  if (Kind < 0 || Kind > static_cast<int>(lumo::TUserFolder::ufPrograms)) return L"";
  const wchar_t* value = lumo::UserShellFolderValueName(static_cast<lumo::TUserFolder>(Kind));
  // A kind without a value name gets the profile folder; the capitals still match the table's
  // %UserProfile% because case is ignored.
  if (!value) return ReplacePathVariables(L"%USERPROFILE%");
  return ReplacePathVariables(FXQuickReg::GetStringValue(
      L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", value));
}

void ShellOpen(const std::wstring& Target) { platform::ShellExecuteVerb(L"open", Target, L"", L"", SW_HIDE); }

}  // namespace vela
