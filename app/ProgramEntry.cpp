// Program entry of uninstaller.exe.
#include <windows.h>

#include "app/Options.hpp"
#include "app/ProgramFlow.hpp"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    return app::RunUninstaller();
  } catch (...) {
    // Whatever exception escapes RunUninstaller becomes exit status 1, the same as a failed step.
    return app::kExitStepFailed;
  }
}
