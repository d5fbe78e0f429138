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

// Exit statuses of the process. Deployment tools read the last two as Windows Installer's
// "cancelled by the user" and "success, restart required".
constexpr int kExitSucceeded = 0;         // uninstalled, or nothing to report (help, hand-over)
constexpr int kExitStepFailed = 1;        // an uninstall step failed
constexpr int kExitRefused = 2;           // start-up refused: no report, wrong version, unsafe target
constexpr int kExitCancelled = 1602;      // the wizard was closed before the uninstall began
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

// A relocated copy waits for the process that started it to end, so that its folder can go.
void AwaitHandOver();
// Asks a hidden command interpreter to delete this executable (and a relocated copy's folder)
// once this process has ended.
void ScheduleSelfDeletion();

// True when console lines reach the caller: a command interpreter started this process, or
// the one that this relocated copy took over from.
bool StartedFromConsole();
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
