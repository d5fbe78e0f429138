#include "app/steps/ShortcutStep.hpp"

#include <windows.h>

#include "app/run/RunState.hpp"
#include "app/safety/ProtectedFolders.hpp"
#include "app/steps/ShortcutFile.hpp"
#include "app/safety/TargetSafety.hpp"
#include "app/output/UninstallLog.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"

namespace app {
namespace {

bool Created(const AppOptions& Options, bool StartMenu) { return StartMenu ? Options.CreateStartMenu : Options.CreateDesktop; }

// Compared as the targets are: by the names resolved, then by where the system says they are
// (another drive letter or a short name for the same folder).
bool PointsIntoInstallFolder(const AppOptions& Options, const std::wstring& Target) {
  if (Target.empty() || !platform::IsAbsolutePath(Target)) return false;
  if (IsWithin(ResolvePath(Target), Options.InstallPath)) return true;
  const std::wstring target = FinalPath(Target), folder = FinalPath(Options.InstallPath);
  return !target.empty() && !folder.empty() && IsWithin(target, folder);
}

TShortcutJudgement Judged(const AppOptions& Options, const TShortcutFolder& Place, const std::wstring& Path,
                          const TShortcutFile& File) {
  TShortcutJudgement judgement{Path, Place, false, File.Target(), File.Problem()};
  if (!judgement.Why.empty()) return judgement;
  if (PointsIntoInstallFolder(Options, File.Target())) {
    judgement.Remove = true;
    return judgement;
  }
  judgement.Why = File.Target().empty() ? L"it names no file"
                                        : L"it points to \"" + File.Target() + L"\", outside the install folder";
  return judgement;
}

// The current user's shortcuts and the folders they lie in, as step 1 has always read them.
struct TOwnShortcut {
  lumo::TUserFolder Folder;
  bool StartMenu;
};
constexpr TOwnShortcut kOwnShortcuts[] = {{lumo::TUserFolder::ufPrograms, true}, {lumo::TUserFolder::ufDesktop, false}};

// Deletes the application's shortcut in the current user's Folder when the report says it
// was created.
void RemoveOwnShortcut(const std::wstring& path, bool created) {
  if (path.empty()) return;
  if (!created) {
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
  CountRemoved(1);
  LogLine(L"Removed shortcut \"" + path + L"\"");
}

// Each place beyond the current user's whose shortcut the report says was created, with the
// path of the application's shortcut there.
template <typename Visit>
void ForEachOtherShortcut(const AppOptions& Options, const std::vector<std::wstring>& OwnFolders, Visit visit) {
  // No profile is looked at for shortcuts that the installer made nowhere.
  if (!Options.CreateStartMenu && !Options.CreateDesktop) return;
  for (const TShortcutFolder& place : OtherShortcutFolders(OwnFolders))
    if (Created(Options, place.StartMenu))
      visit(place, platform::IncludeTrailingPathDelimiter(place.Folder) + Options.AppName + L".lnk");
}

}  // namespace

std::wstring ShortcutPath(const AppOptions& Options, lumo::TUserFolder Folder) {
  // A name that is no plain file name names no shortcut.
  if (!IsPlainName(Options.AppName)) return {};
  const std::wstring folder = lumo::GetUserFolder(Folder);
  if (folder.empty()) return {};
  const std::wstring path = platform::IncludeTrailingPathDelimiter(folder) + Options.AppName + L".lnk";
  // Spelt as the file system names it; a shortcut that is not there needs no listing of its
  // folders for that.
  if (!platform::FileExists(path)) return path;
  const std::wstring resolved = ResolvePath(path);
  return resolved.empty() ? path : resolved;
}

std::vector<TShortcutJudgement> JudgeShortcuts(const AppOptions& Options) {
  std::vector<TShortcutJudgement> judged;
  if (!IsPlainName(Options.AppName)) return judged;
  std::vector<std::wstring> own;
  for (const TOwnShortcut& shortcut : kOwnShortcuts) {
    const std::wstring path = ShortcutPath(Options, shortcut.Folder);
    if (path.empty()) continue;
    own.push_back(platform::ExtractFilePath(path));
    if (!platform::FileExists(path)) continue;
    const TShortcutFolder place{platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(path)),
                                shortcut.StartMenu, TShortcutScope::CurrentUser, L""};
    const bool created = Created(Options, shortcut.StartMenu);
    // Gone as the report says, whatever it points to; the target is only told.
    const TShortcutFile file(path);
    judged.push_back({path, place, created, file.Problem().empty() ? file.Target() : L"",
                      created ? L"" : L"the installer did not create it"});
  }
  ForEachOtherShortcut(Options, own, [&](const TShortcutFolder& place, const std::wstring& path) {
    const TShortcutFile file(path);
    if (file.Exists()) judged.push_back(Judged(Options, place, path, file));
  });
  return judged;
}

std::wstring KeptShortcutLine(const TShortcutJudgement& Judgement) {
  return L"Shortcut kept: \"" + Judgement.Path + L"\" (" + Described(Judgement.Place) + L"): " + Judgement.Why;
}

void RemoveShortcuts(const AppOptions& Options) {
  if (!IsPlainName(Options.AppName)) return;
  std::vector<std::wstring> own;
  for (const TOwnShortcut& shortcut : kOwnShortcuts) {
    const std::wstring path = ShortcutPath(Options, shortcut.Folder);
    if (!path.empty()) own.push_back(platform::ExtractFilePath(path));
    RemoveOwnShortcut(path, Created(Options, shortcut.StartMenu));
  }
  // Elsewhere only what points into the install folder is this installation's.
  ForEachOtherShortcut(Options, own, [&](const TShortcutFolder& place, const std::wstring& path) {
    TShortcutFile file(path);
    if (!file.Exists()) return;
    const TShortcutJudgement judgement = Judged(Options, place, path, file);
    if (!judgement.Remove) {
      LogLine(KeptShortcutLine(judgement));
      return;
    }
    if (!file.Delete()) {
      const DWORD code = GetLastError();
      LogLine(L"Cannot remove shortcut \"" + path + L"\": " + platform::SystemErrorMessage(code));
      throw platform::EInOutError(L"Cannot delete \"" + path + L"\"", code);
    }
    CountRemoved(1);
    LogLine(L"Removed shortcut \"" + path + L"\" (" + Described(place) + L")");
  });
}

}  // namespace app
