#pragma once
// The three uninstall steps (shortcuts, folders, the uninstall record) on what a run names,
// and the status their outcome gives.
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

}  // namespace app
