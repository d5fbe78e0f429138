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
void RemoveUninstallRecord();
// What step 2 left that goes neither now nor at the restart, in the order it was met.
std::vector<std::wstring> EntriesLeft();

// The path of the application's shortcut in Folder, or empty when step 1 passes it over
// (no such folder, or a name that names no file). The step deletes it only when the report
// says it was created and it exists.
std::wstring ShortcutPath(lumo::TUserFolder Folder);
// The uninstall record's key under HKEY_LOCAL_MACHINE, or empty when the name names no key.
std::wstring UninstallRecordKey();
// The folder that the record names (its InstallLocation, else the folder of the program in
// its UninstallString) when that is not the report's install folder: another application's
// record, which step 3 keeps. Empty when the record names the install folder, names no
// folder, or does not exist.
std::wstring ForeignRecordFolder();
// The line that says that the record is kept, and why.
std::wstring KeptRecordLine(const std::wstring& Folder);

}  // namespace app
