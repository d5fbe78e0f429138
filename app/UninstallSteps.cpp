// The three uninstall steps: shortcuts, folders, the uninstall record. A failure inside a
// step only sets UninstallError; the remaining steps still run.
#include "app/UninstallSteps.hpp"

#include <windows.h>

#include "app/HandOver.hpp"
#include "app/LockedFiles.hpp"
#include "app/MainUnit.hpp"
#include "app/TargetSafety.hpp"
#include "app/UninstallLog.hpp"
#include "lumo/PathExpansion.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"
#include "platform/system/TreeDeleter.hpp"

namespace app {

bool UninstallError = false;
bool FolderStepRun = false;
bool UninstallBegun = false;

namespace {

const wchar_t* const kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// All access in the 64-bit view, so that a 32-bit build reaches the same key.
constexpr REGSAM kRecordAccess = KEY_ALL_ACCESS | KEY_WOW64_64KEY;

// Deletes the application's shortcut in Folder when the report says it was created.
void RemoveShortcut(lumo::TUserFolder Folder, bool Created) {
  const std::wstring path = ShortcutPath(Folder);
  if (path.empty()) return;
  if (!Created) {
    LogLine(L"Shortcut \"" + path + L"\": not created by the installer, left alone");
    return;
  }
  if (!platform::FileExists(path)) {
    LogLine(L"Shortcut \"" + path + L"\": not there");
    return;
  }
  if (!platform::RemoveFile(path)) {
    const DWORD code = GetLastError();
    LogLine(L"Cannot remove shortcut \"" + path + L"\": " + platform::SystemErrorMessage(code));
    throw platform::EInOutError(L"Cannot delete \"" + path + L"\"", code);
  }
  LogLine(L"Removed shortcut \"" + path + L"\"");
}

void RemoveShortcuts() {
  RemoveShortcut(lumo::TUserFolder::ufPrograms, Options.CreateStartMenu);
  RemoveShortcut(lumo::TUserFolder::ufDesktop, Options.CreateDesktop);
}

// Deletes a folder tree. Entries in use go at the next restart when this process may ask for
// that; the file of a first process waiting for this relocated copy goes once it has ended.
void RemoveFolder(const std::wstring& folder) {
  platform::TTreeDeleter deleter;
  const std::wstring waiting = platform::ToLongPath(HandOverFirstFile());
  deleter.OnEntryLeft = [&](const std::wstring& path, unsigned long code) {
    if (!waiting.empty() && lumo::AsciiLower(path) == lumo::AsciiLower(waiting)) return false;
    LogLine(L"Cannot remove \"" + ShownPath(path) + L"\": " + platform::SystemErrorMessage(code));
    return IsInUseError(code) && ScheduleAtRestart(path);
  };
  deleter.OnFolderPending = [](const std::wstring& path) { ScheduleAtRestart(path); };
  deleter.Run(folder);
  const bool gone = !platform::DirectoryExists(folder);
  const unsigned long subfolders = deleter.FoldersDeleted() - (gone ? 1 : 0);
  LogLine(std::wstring(gone ? L"Removed folder \"" : L"Removed from folder \"") + folder + L"\": " +
          std::to_wstring(deleter.FilesDeleted()) + L" files in " + std::to_wstring(subfolders) + L" folders" +
          (gone ? L"" : L"; the folder stays"));
}

void RemoveFolders() {
  FolderStepRun = true;
  if (platform::DirectoryExists(Options.InstallPath)) RemoveFolder(Options.InstallPath);
  else LogLine(L"Install folder \"" + Options.InstallPath + L"\": not there");
  if (!Options.RemoveProgramData) {
    LogLine(L"Data folder \"" + Options.AppDataPath + L"\": kept (-keepappdata)");
  } else if (platform::DirectoryExists(Options.AppDataPath)) {
    RemoveFolder(Options.AppDataPath);
  } else if (!Options.AppDataPath.empty()) {
    LogLine(L"Data folder \"" + Options.AppDataPath + L"\": not there");
  }
}

// Runs one step's block: any error ends the block and marks the run as failed.
template <typename Block>
void Guarded(Block block) {
  try {
    block();
  } catch (const std::exception& error) {
    LogLine(L"Step failed: " + platform::FromUtf8(error.what()));
    UninstallError = true;
  }
}

}  // namespace

std::wstring ShortcutPath(lumo::TUserFolder Folder) {
  // A name that is no plain file name names no shortcut.
  if (!IsPlainName(Options.AppName)) return {};
  const std::wstring folder = lumo::GetUserFolder(Folder);
  if (folder.empty()) return {};
  return platform::IncludeTrailingPathDelimiter(folder) + Options.AppName + L".lnk";
}

std::wstring UninstallRecordKey() { return IsPlainName(Options.AppName) ? kUninstallKey + Options.AppName : L""; }

void RemoveUninstallRecord() {
  const std::wstring key = UninstallRecordKey();
  if (key.empty()) return;
  platform::TRegistry reg(kRecordAccess);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!reg.KeyExists(key)) {
    LogLine(L"Uninstall record HKLM\\" + key + L": not there");
    return;
  }
  // A key that cannot be deleted (no administrator rights) stays without a report.
  const bool deleted = reg.DeleteKey(key);
  LogLine((deleted ? L"Removed uninstall record HKLM\\" : L"Cannot remove uninstall record HKLM\\") + key);
}

void RunUninstallStep(int Step) {
  UninstallBegun = true;
  switch (Step) {
    case 1: Guarded(RemoveShortcuts); break;
    case 2: Guarded(RemoveFolders); break;
    case 3: Guarded(RemoveUninstallRecord); break;
    default: break;
  }
}

}  // namespace app
