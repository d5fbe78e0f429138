// The program entry's sequence: report, relocation, switch pass, then the silent run or the window.
#include <windows.h>

#include "app/MainUnit.hpp"
#include "app/Uninstaller.hpp"
#include "lumo/Parameters.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/MessageBox.hpp"
#include "platform/ui/Application.hpp"

namespace app {
namespace {

bool SilentRequested() {
  const int count = lumo::GetParameterCount();
  for (int i = 1; i <= count; ++i)
    if (lumo::GetParameter(i) == L"-silent") return true;
  return false;
}

}  // namespace

int RunUninstaller() {
  platform::Application->Initialize();
  // A windowless run shows no message box either: what would be one becomes a console line.
  SilentRun = SilentRequested();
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

  TUninstaller* window = nullptr;
  platform::Application->CreateForm(window);
  platform::Application->Run();
  return UninstallError ? kExitStepFailed : kExitSucceeded;
}

}  // namespace app
