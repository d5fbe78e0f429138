#pragma once
// One run of the uninstaller: what it acts on (the install report's values, the switches'
// settings) and what its steps have done so far. The program's flow owns it and hands it down;
// nothing else in the uninstaller keeps state that another part reads.
#include <windows.h>
// AppOptions has a field of this name; the system's macro for CreateDesktopW is not used here.
#undef CreateDesktop

#include <string>
#include <vector>

#include "app/run/WizardPage.hpp"

namespace app {

struct AppOptions {
  std::wstring AppName;
  std::wstring InstallPath;
  std::wstring AppDataPath;
  std::wstring ExeLocation;
  bool CreateStartMenu = false;
  bool CreateDesktop = false;
  bool RemoveProgramData = false;
};

// Exit statuses of the process. Deployment tools read the last three as Windows Installer's
// "cancelled by the user", "another installation is in progress" and "success, restart required".
constexpr int kExitSucceeded = 0;         // uninstalled, or nothing to report (help, hand-over)
constexpr int kExitStepFailed = 1;        // an uninstall step failed
constexpr int kExitRefused = 2;           // start-up refused: no report, wrong version, unsafe target
constexpr int kExitCancelled = 1602;      // the wizard was closed before the uninstall began
constexpr int kExitAnotherRun = 1618;     // another run for the same application is in progress
constexpr int kExitRestartNeeded = 3010;  // uninstalled, some files go when Windows restarts

// An entry that step 2 left in place, neither removed nor scheduled for the restart, and the
// system's reason. Any such entry fails the run.
struct TEntryLeft {
  std::wstring Path;
  std::wstring Reason;
};

struct TRunState {
  // What the run acts on.
  AppOptions Options;          // the report's values; "-keepappdata" and the data check box set RemoveProgramData
  std::wstring ReportFile;     // the report that this run reads, as it was found
  // The SHA-256 of the report's bytes as they were read, in hexadecimal: a relocated copy must
  // act on the very report that its first process checked.
  std::wstring ReportDigest;
  bool SilentRun = false;      // "-silent" or "-list": no window, dialogs become console lines
  bool AutoDelete = false;     // "-ad": this executable is deleted once the run has ended
  bool CloseAfterFinish = false;  // "-closeafterfinish": the wizard closes after its last step
  TWizardPage StartPage = TWizardPage::Welcome;  // the wizard's first page ("-start": the uninstall page)
  // A relocated copy: the executable of the first process, which waits for this copy. The
  // folder step leaves it to the hand-over. Empty otherwise.
  std::wstring FirstProcessFile;
  // The targets that were there when the start-up check judged them, against every protected
  // folder; one that came to be later is judged again before it is removed.
  std::vector<std::wstring> TargetsJudgedWhole;

  // What the steps have done.
  bool UninstallError = false;    // a step has failed; never cleared
  bool UninstallBegan = false;    // an uninstall step has run
  bool UninstallRefused = false;  // the uninstall was refused as it was about to begin
  bool FolderStepRun = false;     // step 2 has run: the install folder is being removed
  // Step 2 kept a folder whole inside the install folder (another application's, or the kept
  // data folder), so the install folder stays with it.
  bool InstallFolderHoldsKept = false;
  // Step 2 kept the install folder's report and uninstaller, and step 3 keeps the record,
  // because something failed: the record's command runs the uninstall again and finishes it.
  bool KeptForRunAgain = false;
  // The hand-over removed the first process's file: the install folder, empty by now, is
  // removed at the end of the run, when the caller that waited may have let go of it.
  bool FirstUninstallerRemoved = false;
  // What step 2 left that goes neither now nor at the restart, in the order it was met.
  std::vector<TEntryLeft> EntriesLeft;
};

}  // namespace app
