// Program entry of uninstaller.exe.
#include <windows.h>

#include "app/MainUnit.hpp"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    return app::RunUninstaller();
  } catch (...) {
    return app::kExitStepFailed;
  }
}
