#pragma once
// The run as the program entry starts it: start-up, the relocation, the switch pass, then the
// silent run or the wizard.
#include "app/run/RunState.hpp"

namespace app {

// The whole program, on Run. Returns the exit status.
int RunUninstaller(TRunState& Run);
// The switch pass, which sets what the switches ask in Run and also performs a dry run or a
// silent uninstall. Gives the exit status when the process must end after it; false when the
// wizard opens.
bool ProcessParameters(TRunState& Run, int& ExitStatus);
// The help, to the console of a caller at a command prompt, else in the dialog. Returns the
// exit status.
int ShowHelp();

}  // namespace app
