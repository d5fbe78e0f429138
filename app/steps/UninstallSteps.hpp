#pragma once
// The three uninstall steps (shortcuts, folders, the uninstall record), their outcome, and
// what they act on, worked out once for the steps and for the dry run.
#include <string>
#include <vector>

#include "app/run/RunState.hpp"

namespace app {

// Runs step 1, 2 or 3 on what Run names; a failure inside it sets Run's UninstallError and the
// run goes on.
void RunUninstallStep(TRunState& Run, int Step);
// The status that the steps' outcome gives; kExitCancelled when none has run, kExitRefused
// when the uninstall was refused as it was about to begin.
int UninstallStatus(const TRunState& Run);
// What step 2 left that goes neither now nor at the restart, in the order it was met.
std::vector<std::wstring> EntriesLeft();

}  // namespace app
