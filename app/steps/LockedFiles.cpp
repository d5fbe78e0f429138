#include "app/steps/LockedFiles.hpp"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "app/safety/PrivateFolder.hpp"
#include "app/safety/TargetSafety.hpp"
#include "app/output/UninstallLog.hpp"
#include "lumo/foundation/PathExpansion.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/SystemInfo.hpp"
#include "platform/system/TreeDeleter.hpp"

namespace app {
namespace {

bool Scheduled = false;

// Where entries in use are moved before the restart: a folder of this run alone at the root of
// the install folder's volume, for administrators alone, made at the first such entry.
struct TAsideFolder {
  platform::UniqueFileHandle Handle;
  std::wstring Path;
  unsigned long Count = 0;  // names handed out
  bool Holds = false;       // something was moved there
  bool Stays = false;       // something moved there could not be scheduled: the folder stays
  bool Failed = false;
};
TAsideFolder Aside;

// A deletion at the next restart runs as the system, long after this run has looked at the
// tree: in a folder that a user may change meanwhile, a junction put in place of a folder on
// the way would lead it out of the application's folder. So only what lies under a Program
// Files folder, which administrators alone may change, is left for the restart.
// The folders are the system's own, never the caller's environment, which anyone who starts
// the uninstaller may set.
bool UnderProgramFiles(const std::wstring& Path) {
  static const std::vector<std::wstring> roots = [] {
    std::vector<std::wstring> found;
    for (const KNOWNFOLDERID& id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_ProgramFilesX64}) {
      PWSTR path = nullptr;
      if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path && *path)
        found.push_back(path);
      CoTaskMemFree(path);
    }
    return found;
  }();
  for (const std::wstring& root : roots)
    if (IsWithin(Path, root) && !IsWithin(root, Path)) return true;
  return false;
}

bool MayLeaveForRestart(const std::wstring& Path, bool Say = true) {
  static const bool elevated = platform::IsElevated();
  if (!elevated) return false;
  if (UnderProgramFiles(ShownPath(Path))) return true;
  if (Say) LogLine(L"Not left for the restart (outside Program Files): \"" + ShownPath(Path) + L"\"");
  return false;
}

bool ScheduleDeletion(const std::wstring& Path, const std::wstring& How) {
  if (!MoveFileExW(platform::ToLongPath(Path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
    const DWORD code = GetLastError();
    LogLine(L"Cannot schedule \"" + ShownPath(Path) + L"\" for removal at restart: " + ErrorText(code));
    return false;
  }
  Scheduled = true;
  LogLine(L"Scheduled for removal at restart: \"" + ShownPath(Path) + L"\"" + How);
  return true;
}

bool OpenAsideFolder(const std::wstring& Entry) {
  if (Aside.Handle) return true;
  if (Aside.Failed) return false;
  Aside.Failed = true;
  wchar_t volume[MAX_PATH];
  if (!GetVolumePathNameW(ShownPath(Entry).c_str(), volume, MAX_PATH)) return false;
  try {
    Aside.Path = CreatePrivateFolder(platform::IncludeTrailingPathDelimiter(volume), L"uninstall-pending-", true);
  } catch (const platform::EInOutError& error) {
    LogLine(L"No folder for entries in use: " + error.Message());
    return false;
  }
  SetFileAttributesW(Aside.Path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  Aside.Handle = platform::UniqueFileHandle(CreateFileW(
      platform::ToLongPath(Aside.Path).c_str(), FILE_ADD_FILE | FILE_TRAVERSE | SYNCHRONIZE,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  Aside.Failed = !Aside.Handle;
  return !Aside.Failed;
}

}  // namespace

bool IsInUseError(unsigned long Code) {
  // A running executable refuses deletion with "access denied"; open files with a sharing or
  // lock violation, mapped ones with their own code.
  return Code == ERROR_SHARING_VIOLATION || Code == ERROR_LOCK_VIOLATION || Code == ERROR_USER_MAPPED_FILE ||
         Code == ERROR_ACCESS_DENIED;
}

bool ScheduleAtRestart(const std::wstring& Path) { return MayLeaveForRestart(Path) && ScheduleDeletion(Path, L""); }

TLeftFor LeaveForRestart(platform::TTreeDeleter::TLeftEntry& Entry, const std::wstring& Path, bool MayTryAgain,
                         std::wstring& Where) {
  Where = ShownPath(Path);
  const bool may = MayLeaveForRestart(Path, !MayTryAgain);
  if (may && OpenAsideFolder(Path)) {
    const std::wstring name = std::to_wstring(++Aside.Count);
    if (Entry.MoveTo(Aside.Handle.get(), name)) {
      const std::wstring moved = Aside.Path + L"\\" + name;
      Aside.Holds = true;
      Where = moved;
      LogLine(L"Moved \"" + ShownPath(Path) + L"\" aside to \"" + moved + L"\": its place is free");
      if (ScheduleDeletion(moved, L" (moved aside)")) return TLeftFor::Restart;
      Aside.Stays = true;
      return TLeftFor::Nothing;
    }
    if (!MayTryAgain) LogLine(L"Cannot move \"" + ShownPath(Path) + L"\" aside: " + ErrorText(GetLastError()));
  }
  if (MayTryAgain) return TLeftFor::TryAgain;
  if (!may) return TLeftFor::Nothing;
  return ScheduleDeletion(Path, L" (by its own path: a file installed there again before the restart goes too)")
             ? TLeftFor::Restart
             : TLeftFor::Nothing;
}

void FinishRestartScheduling() {
  if (!Aside.Handle) return;
  Aside.Handle.reset();
  if (Aside.Stays)
    LogLine(L"The folder of entries moved aside, \"" + Aside.Path + L"\", stays: what could not be scheduled is in it");
  else if (Aside.Holds)
    ScheduleDeletion(Aside.Path, L" (the folder of entries moved aside)");
  else if (!RemoveDirectoryW(Aside.Path.c_str()))
    LogLine(L"Cannot remove the empty folder \"" + Aside.Path + L"\": " + ErrorText(GetLastError()));
  Aside.Failed = true;  // one folder per run
}

bool RestartPending() { return Scheduled; }

}  // namespace app
