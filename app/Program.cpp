// The program entry's sequence: report, relocation, switch pass, then the silent run or the window.
#include <windows.h>

#include "app/MainUnit.hpp"
#include "app/Switches.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/MessageBox.hpp"

namespace app {

int RunUninstaller() {
  // A windowless run shows no message box either: what would be one becomes a console line.
  SilentRun = CommandLineSwitches().Silent;
  if (SilentRun)
    platform::SetMessageBoxHandler([](const std::wstring& text, const std::wstring&, unsigned) {
      ConsoleWrite(L"<!> " + text);
      return IDOK;
    });

  if (!FindInstallReport() || !CheckUninstallTargets()) return kExitRefused;
  try {
    if (RelocateToTemp()) return kExitSucceeded;
  } catch (const platform::EInOutError&) {
    return kExitRefused;  // the copy could not be made; its error has been shown
  }
  AwaitHandOver();
  int status = kExitSucceeded;
  if (ProcessParameters(status)) return status;

  // The wizard window is not part of this build yet.
  ShowDialog(L"Uninstall", L"The uninstall wizard is not available yet. Run the uninstaller with -silent.",
             {platform::TMsgDlgBtn::mbOK});
  PrepareClose();
  return kExitSucceeded;
}

}  // namespace app
