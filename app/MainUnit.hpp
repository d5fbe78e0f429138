#pragma once
// The uninstaller's unit: the options read from the install report, the start-up
// procedures, the switch pass and the uninstall steps.
#include <windows.h>
// AppOptions has a field of this name; the system's macro for CreateDesktopW is not used here.
#undef CreateDesktop

#include <cstdint>
#include <string>

#include "platform/runtime/MessageBox.hpp"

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

extern AppOptions Options;
extern std::wstring ReportFile;
extern bool UninstallError;
extern bool UninstallBegan;  // an uninstall step has run
extern bool FolderStepRun;  // step 2 has run: the install folder is being removed
extern bool AutoDelete;
extern bool CloseAfterFinish;
extern std::uint8_t StartPage;
extern bool SilentRun;  // "-silent" given: no window, dialogs become console lines
extern const std::wstring HelpText;

// Start-up, in the order the program entry calls them.
bool FindInstallReport();
bool LoadInstallReport(const std::wstring& FileName);
// Refuses a report whose folders must never be removed (shows the error). The folders are
// then resolved (ResolvePath): the paths checked are the paths that the steps delete.
bool CheckUninstallTargets();
// True when this process has handed over to a relocated copy and must end; ExitStatus is
// then the status that the copy reported.
bool RelocateToTemp(int& ExitStatus);
// The switch pass. Gives the exit status when the process must end after it.
bool ProcessParameters(int& ExitStatus);

// True when this process is a relocated copy, in the private folder that RelocateToTemp made.
bool IsRelocatedCopy();
// A relocated copy holds its own file for as long as it runs and, in a windowed run, ends
// when its first process has gone before the uninstall began. Call before the run.
void BeginCopyRun();
// A relocated copy waits for the process that started it to end, so that its folder can go.
void AwaitHandOver();
// Removes the private folders of earlier relocated copies that no process runs any more.
void RemoveEarlierCopies();
// The hand-over has removed the first process's file: the install folder, empty by now, is
// removed at the end of the run, when the caller that waited may have let go of it.
void LeaveInstallFolderToCopy();
// This executable is deleted once this process has ended (a relocated copy always is).
void ScheduleSelfDeletion();
// The last thing a run does: removes the emptied install folder (retrying for a while, and
// leaving it to the restart under Program Files) and starts the deletion that a relocated
// copy or ScheduleSelfDeletion asks for.
void FinishRun();

// True when someone reads the console lines: a command interpreter that started this run (or
// the first process of a relocated one), or a pipe or file given as standard output.
bool ConsoleListens();
void ConsoleWrite(const std::wstring& Text);
platform::TModalResult ShowDialog(const std::wstring& Title, const std::wstring& Text, platform::TMsgDlgButtons Buttons);
void PrepareClose();

void RunUninstallStep(int Step);
// The status that the steps' outcome gives; kExitCancelled when none has run.
int UninstallStatus();
void RemoveUninstallRecord();

// The whole program: start-up, switch pass, silent run or window. Returns the exit status.
int RunUninstaller();

}  // namespace app
