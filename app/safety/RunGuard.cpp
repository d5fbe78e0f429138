#include "app/safety/RunGuard.hpp"

#include <windows.h>

#include "app/output/ConsoleAndDialogs.hpp"
#include "app/safety/Digest.hpp"
#include "app/run/RunState.hpp"
#include "app/output/UninstallLog.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/SystemInfo.hpp"

namespace app {
namespace {

// Held until the process ends; the system closes it even when the process is killed.
platform::UniqueKernelHandle Guard;

// Names and paths compare without regard to case, as the system compares them.
std::wstring Folded(const std::wstring& text) {
  if (text.empty()) return text;
  std::wstring folded(text.size(), L'\0');
  const int size = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                                 folded.data(), static_cast<int>(folded.size()), nullptr, nullptr, 0);
  return size > 0 ? folded.substr(0, size) : text;
}

// SHA-256 of the text's UTF-16 bytes, the first 16 bytes in hexadecimal: the report's
// values never reach the object's name, which they could otherwise steer into another
// namespace or make too long.
std::wstring HashHex(const std::wstring& text) {
  const TSha256Digest digest = Sha256(text.data(), text.size() * sizeof(wchar_t));
  return HexText(digest.data(), 16);
}

std::wstring GuardName(const AppOptions& Options) {
  const std::wstring key =
      Folded(Options.AppName) + L"\n" + Folded(platform::ExcludeTrailingPathDelimiter(Options.InstallPath));
  const std::wstring hash = HashHex(key);
  // An elevated run guards against runs of every session; one that is not elevated can only
  // make objects in its own session (and restarts elevated anyway).
  return std::wstring(platform::IsElevated() ? L"Global\\" : L"Local\\") + L"UninstallerRun-" + hash;
}

}  // namespace

bool TakeRunGuard(const AppOptions& Options, bool JoinsFirstProcess) {
  const std::wstring name = GuardName(Options);
  // Whoever holds the object holds the guard: creating it is atomic, and it goes with the
  // last handle, so a killed run never blocks the next one.
  Guard.reset(CreateMutexW(nullptr, FALSE, name.c_str()));
  const DWORD error = GetLastError();
  if (!Guard) {
    LogLine(L"Run guard \"" + name + L"\" cannot be made: " + platform::SystemErrorMessage(error));
    return true;
  }
  if (error != ERROR_ALREADY_EXISTS) return true;
  // The first process of a relocated run holds it for its copy; the copy's handle keeps it
  // after the first process has ended.
  if (JoinsFirstProcess) return true;
  Guard.reset();
  LogLine(L"Start-up refused: another uninstall of \"" + Options.AppName + L"\" holds \"" + name + L"\"");
  ShowDialog(L"Error", L"Another uninstall of " + Options.AppName + L" is already running",
             {platform::TMsgDlgBtn::mbOK});
  return false;
}

}  // namespace app
