// The three uninstall steps: shortcuts, folders, the uninstall record. A failure inside a
// step only sets UninstallError; the remaining steps still run.
#include <windows.h>

#include "app/MainUnit.hpp"
#include "app/TargetSafety.hpp"
#include "lumo/Paths.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"

namespace app {

bool UninstallError = false;

namespace {

const wchar_t* const kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// All access in the 64-bit view, so that a 32-bit build reaches the same key.
constexpr REGSAM kRecordAccess = KEY_ALL_ACCESS | KEY_WOW64_64KEY;

// Deletes the application's shortcut in Folder when the report says it was created.
void RemoveShortcut(lumo::TUserFolder Folder, bool Created) {
  const std::wstring folder = lumo::GetUserFolder(Folder);
  if (folder.empty()) return;
  const std::wstring path = platform::IncludeTrailingPathDelimiter(folder) + Options.AppName + L".lnk";
  if (Created && platform::FileExists(path) && !platform::RemoveFile(path)) {
    const DWORD code = GetLastError();
    throw platform::EInOutError(L"Cannot delete \"" + path + L"\"", code);
  }
}

void RemoveShortcuts() {
  // A name that is no plain file name names no shortcut.
  if (!IsPlainName(Options.AppName)) return;
  RemoveShortcut(lumo::TUserFolder::ufPrograms, Options.CreateStartMenu);
  RemoveShortcut(lumo::TUserFolder::ufDesktop, Options.CreateDesktop);
}

void RemoveFolders() {
  if (platform::DirectoryExists(Options.InstallPath)) platform::DeleteDirectoryTree(Options.InstallPath);
  if (Options.RemoveProgramData && platform::DirectoryExists(Options.AppDataPath))
    platform::DeleteDirectoryTree(Options.AppDataPath);
}

// Runs one step's block: any error ends the block and marks the run as failed.
template <typename Block>
void Guarded(Block block) {
  try {
    block();
  } catch (const std::exception&) {
    UninstallError = true;
  }
}

}  // namespace

void RemoveUninstallRecord() {
  if (!IsPlainName(Options.AppName)) return;
  platform::TRegistry reg(kRecordAccess);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  const std::wstring key = kUninstallKey + Options.AppName;
  // A key that cannot be deleted (no administrator rights) stays without a report.
  if (reg.KeyExists(key)) reg.DeleteKey(key);
}

void RunUninstallStep(int Step) {
  switch (Step) {
    case 1: Guarded(RemoveShortcuts); break;
    case 2: Guarded(RemoveFolders); break;
    case 3: Guarded(RemoveUninstallRecord); break;
    default: break;
  }
}

}  // namespace app
