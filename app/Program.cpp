// The program entry's sequence: report, relocation, switch pass, then the silent run or the window.
#include <windows.h>

#include <algorithm>

#include "app/HandOver.hpp"
#include "app/MainUnit.hpp"
#include "app/RunGuard.hpp"
#include "app/Switches.hpp"
#include "app/UninstallLog.hpp"
#include "app/Uninstaller.hpp"
#include "lumo/Parameters.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/MessageBox.hpp"
#include "platform/system/Files.hpp"
#include "platform/ui/Application.hpp"

namespace app {
namespace {

// A dry run and the help change nothing, so they need no guard and may run beside an uninstall.
bool TouchesNothing(const TSwitches& switches) {
  return switches.List || std::find(switches.Parameters.begin(), switches.Parameters.end(), L"-help") !=
                              switches.Parameters.end();
}

int Run() {
  // A windowless run shows no message box either: what would be one becomes a console line.
  const TSwitches& switches = CommandLineSwitches();
  const bool listOnly = switches.List;
  SilentRun = listOnly || switches.Silent;
  // COM and GDI+ only for a run that can show a window: a silent run never loads them.
  if (!SilentRun) platform::Application->Initialize();
  if (SilentRun)
    platform::SetMessageBoxHandler([](const std::wstring& text, const std::wstring&, unsigned) {
      ConsoleWrite(L"<!> " + text);
      return IDOK;
    });

  if (switches.Log) {
    const std::wstring& log = switches.LogFile;
    try {
      if (log.empty()) throw platform::EInOutError(L"\"-log\" names no log file", ERROR_INVALID_PARAMETER);
      OpenLog(log);
    } catch (const platform::EInOutError& error) {
      ShowDialog(L"Error", error.Message(), {platform::TMsgDlgBtn::mbOK});
      return kExitRefused;
    }
    LogLine(L"Started: \"" + platform::GetExecutablePath() + L"\" " + lumo::JoinParameters(switches.Parameters));
  }

  if (!FindInstallReport()) return kExitRefused;
  if (!CheckUninstallTargets()) {
    LogLine(L"Start-up refused: the report names a folder that cannot be removed safely (\"" + Options.InstallPath +
            L"\", \"" + Options.AppDataPath + L"\")");
    return kExitRefused;
  }
  if (!TouchesNothing(switches)) {
    if (!TakeRunGuard()) return kExitAnotherRun;
    RemoveEarlierCopies();
  }
  // A dry run never relocates: it deletes nothing, not even its own folder.
  if (!listOnly) {
    try {
      if (int status = kExitSucceeded; RelocateToTemp(status)) return status;
    } catch (const platform::EInOutError&) {
      return kExitRefused;  // the copy could not be made; its error has been shown
    }
  }
  AwaitHandOver();
  int status = kExitSucceeded;
  if (ProcessParameters(status)) return status;

  TUninstaller* window = nullptr;
  platform::Application->CreateForm(window);
  platform::Application->Run();
  return UninstallError ? kExitStepFailed : kExitSucceeded;
}

}  // namespace

int RunUninstaller() {
  // A relocated copy takes the channel of the process that it took over from before its first line.
  AcceptHandOver();
  BeginCopyRun();
  const int status = Run();
  // Every way out of a relocated copy reports to the first process, refusals too.
  CompleteHandOver(status);
  LogLine(L"Finished with status " + std::to_wstring(status));
  FinishRun();
  return status;
}

}  // namespace app
