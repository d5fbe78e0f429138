#pragma once
// The three uninstall steps (shortcuts, folders, the uninstall record), their outcome, and
// what they act on, worked out once for the steps and for the dry run.
#include <string>
#include <vector>

#include "lumo/registry/Paths.hpp"

namespace app {

extern bool UninstallError;  // a step has failed
extern bool UninstallBegan;  // an uninstall step has run
extern bool FolderStepRun;   // step 2 has run: the install folder is being removed
// Step 2 kept a folder whole inside the install folder (another application's, or the kept
// data folder), so the install folder stays with it.
extern bool InstallFolderHoldsKept;
// Step 2 kept the install folder's report and uninstaller, and step 3 keeps the record, because
// something failed: the record's command runs the uninstall again and finishes it.
extern bool KeptForRunAgain;

// Runs step 1, 2 or 3; a failure inside it sets UninstallError and the run goes on.
void RunUninstallStep(int Step);
// The status that the steps' outcome gives; kExitCancelled when none has run, kExitRefused
// when the uninstall was refused as it was about to begin.
int UninstallStatus();
// The uninstall will not begin: what it would remove may not go (the log lies in it).
void RefuseUninstall();
// What step 2 left that goes neither now nor at the restart, in the order it was met.
std::vector<std::wstring> EntriesLeft();

}  // namespace app
