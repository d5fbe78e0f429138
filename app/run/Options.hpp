#pragma once
// What a run acts on: the options read from the install report and from the switches, and
// the statuses that the process ends with.
#include <windows.h>
// AppOptions has a field of this name; the system's macro for CreateDesktopW is not used here.
#undef CreateDesktop

#include <string>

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

// The report's values; "-keepappdata" and the wizard's data check box set RemoveProgramData.
extern AppOptions Options;
extern bool AutoDelete;        // "-ad": this executable is deleted once the run has ended
extern bool CloseAfterFinish;  // "-closeafterfinish": the wizard closes after its last step
extern TWizardPage StartPage;  // the wizard's first page ("-start": the uninstall page)

}  // namespace app
