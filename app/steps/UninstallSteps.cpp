// The three uninstall steps: shortcuts, folders, the uninstall record. A failure inside a
// step only sets the run's UninstallError; the remaining steps still run.
#include "app/steps/UninstallSteps.hpp"

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/output/ConsoleAndDialogs.hpp"
#include "app/report/InstallRecords.hpp"
#include "app/report/InstallReport.hpp"
#include "app/steps/KeptFolders.hpp"
#include "app/steps/LockedFiles.hpp"
#include "app/run/RunState.hpp"
#include "app/safety/ProtectedFolders.hpp"
#include "app/steps/RecordStep.hpp"
#include "app/steps/ShortcutStep.hpp"
#include "app/safety/TargetSafety.hpp"
#include "app/output/UninstallLog.hpp"
#include "lumo/foundation/PathExpansion.hpp"
#include "lumo/registry/Paths.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/ScopeExit.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"
#include "platform/system/TreeDeleter.hpp"

namespace app {

namespace {

// What stays whole inside the folders that step 2 removes, read before the first step.
TKeptFolders Kept;

// "1 file", "2 files".
std::wstring Counted(unsigned long Count, const wchar_t* One, const wchar_t* Many) {
  return std::to_wstring(Count) + L" " + (Count == 1 ? One : Many);
}

// Deletes one folder tree, perhaps in several runs, and logs once what it removed. Entries in
// use go at the next restart when this process may ask for that; the file of a first process
// waiting for this relocated copy goes once it has ended. An entry held without delete
// sharing is first left to be tried again (see RetryHeld); whatever else stays is recorded.
class TFolderRemoval {
 public:
  TFolderRemoval(TRunState& Run, const std::wstring& Folder) : FFolder(Folder), FLeft(Run.EntriesLeft) {
    const std::wstring waiting = platform::ToLongPath(Run.FirstProcessFile);
    // A later run meets again what an earlier one left: each entry is judged once, but for
    // those held for a moment, which are tried again until they are judged.
    FDeleter.OnEntryLeft = [this, waiting](const std::wstring& path, unsigned long code,
                                           platform::TTreeDeleter::TLeftEntry& entry) {
      if (!waiting.empty() && platform::SameFileName(path, waiting)) return false;
      if (const auto met = FMet.find(path); met != FMet.end()) return met->second;
      TLeftFor outcome = TLeftFor::Nothing;
      std::wstring where = ShownPath(path);
      if (IsInUseError(code)) outcome = LeaveForRestart(entry, path, FMayTryAgain, where);
      if (outcome == TLeftFor::TryAgain) {
        if (FHeldSaid.insert(path).second)
          LogLine(L"Held by another process: \"" + ShownPath(path) + L"\" (" + ErrorText(code) + L"); tried again");
        ++FHeld;
        return false;
      }
      LogLine(L"Cannot remove \"" + ShownPath(path) + L"\": " + ErrorText(code));
      CountLeft(1);
      const bool later = outcome == TLeftFor::Restart;
      if (!later) FLeft.push_back({where, ErrorText(code)});
      FMet.emplace(path, later);
      return later;
    };
    FDeleter.KeepFolder = [this, &Run](const std::wstring& path) {
      const std::optional<std::wstring> why = Kept.WhyKept(path);
      if (!why) return false;
      if (FKeptSaid.insert(path).second) {
        const std::wstring line = KeptFolderLine(path, *why);
        // Another application's folder is worth a console line; the kept data folder is the
        // caller's own choice.
        if (why->starts_with(L"the install folder of")) ConsoleWrite(L"(!) " + line);
        LogLine(line);
        if (IsWithin(ShownPath(path), Run.Options.InstallPath)) Run.InstallFolderHoldsKept = true;
      }
      return true;
    };
    if (LogOpen()) FDeleter.OnEntryDeleted = LogEntryRemoved;
    FDeleter.OnFolderPending = [this](const std::wstring& path) {
      if (!FMet.emplace(path, true).second) return;
      if (!ScheduleAtRestart(path)) FLeft.push_back({ShownPath(path), ErrorText(ERROR_DIR_NOT_EMPTY)});
    };
  }
  // Leaves the entries named in Keep, directly inside the folder, for a later run.
  void Run(const std::vector<std::wstring>& Keep = {}) {
    FKeep = Keep;
    FHeld = 0;
    FDeleter.Keep = Keep;
    FDeleter.Run(FFolder);
  }
  // Entries held for a moment that the last run left to be tried again.
  bool HoldsHeld() const { return FHeld > 0; }
  // Runs again over what the last run left, with the same entries kept; once the time for
  // held entries is up, they go the way any entry in use goes.
  void RunAgain(bool MayTryAgain) {
    FMayTryAgain = MayTryAgain;
    Run(FKeep);
  }
  // The last run: nothing kept, nothing tried again.
  void RunLast() {
    FMayTryAgain = false;
    Run();
  }
  void LogResult() const {
    CountRemoved(FDeleter.FilesDeleted() + FDeleter.FoldersDeleted());
    const bool gone = !platform::DirectoryExists(FFolder);
    const unsigned long subfolders = FDeleter.FoldersDeleted() - (gone ? 1 : 0);
    LogLine(std::wstring(gone ? L"Removed folder \"" : L"Removed from folder \"") + FFolder + L"\": " +
            Counted(FDeleter.FilesDeleted(), L"file", L"files") + L" in " + Counted(subfolders, L"folder", L"folders") +
            (gone ? L"" : L"; the folder stays"));
  }

 private:
  std::wstring FFolder;
  std::vector<TEntryLeft>& FLeft;  // the run's entries left
  platform::TTreeDeleter FDeleter;
  std::vector<std::wstring> FKeep;
  bool FMayTryAgain = true;
  unsigned long FHeld = 0;               // entries of the last run left to be tried again
  std::map<std::wstring, bool> FMet;     // entries left so far, and whether they go later
  std::set<std::wstring> FKeptSaid;      // folders kept whole, each named once
  std::set<std::wstring> FHeldSaid;      // entries held for a moment, each named once
};

// How long entries held for a moment (a scanner, an indexer, a preview) get in all to be let
// go, before they are left to the restart or fail the run.
constexpr DWORD kHeldRetryMs = 5000;
constexpr DWORD kHeldRetryPauseMs = 250;

// Runs each removal again while it meets held entries, until they are let go or the time is
// up; then once more, judging what is still held as any entry in use.
void RetryHeld(const std::vector<TFolderRemoval*>& Removals) {
  const ULONGLONG deadline = GetTickCount64() + kHeldRetryMs;
  const auto anyHeld = [&] {
    return std::any_of(Removals.begin(), Removals.end(), [](const TFolderRemoval* r) { return r->HoldsHeld(); });
  };
  while (anyHeld() && GetTickCount64() + kHeldRetryPauseMs < deadline) {
    Sleep(kHeldRetryPauseMs);
    for (TFolderRemoval* removal : Removals)
      if (removal->HoldsHeld()) removal->RunAgain(true);
  }
  for (TFolderRemoval* removal : Removals)
    if (removal->HoldsHeld()) removal->RunAgain(false);
}

// What a run interrupted in step 2 needs in order to be run again from the uninstall record:
// the install folder's report and its uninstaller. Named as entries directly inside it.
std::vector<std::wstring> RunAgainEntries(const TRunState& Run) {
  const std::wstring install = platform::IncludeTrailingPathDelimiter(Run.Options.InstallPath);
  std::vector<std::wstring> names{L"InstallReport.ini"};
  const auto addInside = [&](const std::wstring& path) {
    if (!path.empty() && platform::SameFileName(platform::ExtractFilePath(path), install))
      names.push_back(platform::ExtractFileName(path));
  };
  addInside(platform::GetFullPath(Run.ReportFile));
  // A relocated copy runs under another name; the uninstaller is the file of its first process.
  const std::wstring& first = Run.FirstProcessFile;
  addInside(first.empty() ? install + platform::ExtractFileName(platform::GetExecutablePath()) : first);
  return names;
}

// Before the failure line: up to ten of the entries left, each with the system's reason.
void ReportEntriesLeft(const std::vector<TEntryLeft>& Left) {
  if (Left.empty()) return;
  const auto say = [](const std::wstring& line) {
    ConsoleWrite(line);
    LogLine(line);
  };
  say(L"(!) Some files could not be removed:");
  constexpr size_t kShown = 10;
  for (size_t i = 0; i < Left.size() && i < kShown; ++i) say(L"(!) \"" + Left[i].Path + L"\": " + Left[i].Reason);
  if (Left.size() > kShown) say(L"(!) ... and " + std::to_wstring(Left.size() - kShown) + L" more");
}

void RemoveFolders(TRunState& Run) {
  const AppOptions& Options = Run.Options;
  Run.FolderStepRun = true;
  // A folder that has come to be since start-up is judged again before anything of it goes.
  const auto removable = [&Run](const std::wstring& path) {
    if (StillSafeToRemove(Run.TargetsJudgedWhole, path)) return true;
    LogLine(L"Folder \"" + path + L"\": kept, it has come to be since start-up and cannot be removed safely");
    Run.UninstallError = true;
    return false;
  };
  // The install folder's report and uninstaller go after everything else of step 2, and only
  // when nothing else has failed, so that an interrupted or failed run can be run again from
  // the record and finish the job.
  const bool installThere = platform::DirectoryExists(Options.InstallPath);
  const bool install = installThere && removable(Options.InstallPath);
  TFolderRemoval installFolder(Run, Options.InstallPath);
  std::optional<TFolderRemoval> dataFolder;
  std::vector<TFolderRemoval*> removals;
  if (install) {
    installFolder.Run(RunAgainEntries(Run));
    removals.push_back(&installFolder);
  } else if (!installThere) {
    LogLine(L"Install folder \"" + Options.InstallPath + L"\": not there");
  }
  if (!Options.RemoveProgramData) {
    LogLine(L"Data folder \"" + Options.AppDataPath + L"\": kept (" +
            (Run.SilentRun ? L"-keepappdata" : L"the wizard's data check box unticked") + L")");
  } else if (platform::DirectoryExists(Options.AppDataPath)) {
    if (removable(Options.AppDataPath)) {
      dataFolder.emplace(Run, Options.AppDataPath);
      dataFolder->Run();
      removals.push_back(&*dataFolder);
    }
  } else if (!Options.AppDataPath.empty()) {
    LogLine(L"Data folder \"" + Options.AppDataPath + L"\": not there");
  }
  RetryHeld(removals);
  if (dataFolder) dataFolder->LogResult();
  if (!install) return;
  Run.KeptForRunAgain = Run.UninstallError || !Run.EntriesLeft.empty();
  if (Run.KeptForRunAgain) {
    LogLine(L"Kept the install report and the uninstaller in \"" + Options.InstallPath +
            L"\", and the uninstall record: run the uninstall again once the entries left are free");
  } else {
    installFolder.RunLast();
  }
  installFolder.LogResult();
}

// Step 2: whatever stays that goes neither now nor at the restart fails the run.
void RemoveFoldersAndReport(TRunState& Run) {
  Run.EntriesLeft.clear();
  // Also when a folder is refused as a whole, after what the step did until then.
  platform::ScopeExit finish([&Run] {
    FinishRestartScheduling();
    ReportEntriesLeft(Run.EntriesLeft);
    if (!Run.EntriesLeft.empty()) Run.UninstallError = true;
  });
  try {
    RemoveFolders(Run);
  } catch (...) {
    Run.KeptForRunAgain = true;  // a step that stopped halfway is finished by running it again
    throw;
  }
}

// Runs one step's block: any error ends the block and marks the run as failed.
template <typename Block>
void Guarded(TRunState& Run, Block block) {
  try {
    block();
  } catch (const std::exception& error) {
    LogLine(L"Step failed: " + platform::FromUtf8(error.what()));
    Run.UninstallError = true;
  }
}

}  // namespace

void RunUninstallStep(TRunState& Run, int Step) {
  if (Step < 1 || Step > 3) return;
  // The record is judged before anything goes: the folder it names is resolved as it exists.
  if (!Run.UninstallBegan) {
    PrepareRecordStep(Run.Options);
    Kept.Prepare(Run.Options);
  }
  Run.UninstallBegan = true;
  switch (Step) {
    case 1: Guarded(Run, [&] { RemoveShortcuts(Run.Options); }); break;
    case 2: Guarded(Run, [&] { RemoveFoldersAndReport(Run); }); break;
    case 3:
      // The record's command is how the user finishes a failed run.
      if (Run.KeptForRunAgain) LogLine(L"Uninstall record kept, naming the uninstaller that finishes the job");
      else Guarded(Run, [&] { RemoveUninstallRecord(Run); });
      break;
    default: break;
  }
}

int UninstallStatus(const TRunState& Run) {
  if (Run.UninstallRefused) return kExitRefused;
  if (!Run.UninstallBegan) return kExitCancelled;
  if (Run.UninstallError) return kExitStepFailed;
  return RestartPending() ? kExitRestartNeeded : kExitSucceeded;
}

}  // namespace app
