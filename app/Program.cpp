// The program entry's sequence: report, relocation, switch pass, then the silent run or the window.
#include <windows.h>

#include "app/HandOver.hpp"
#include "app/MainUnit.hpp"
#include "app/UninstallLog.hpp"
#include "lumo/Parameters.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/MessageBox.hpp"
#include "platform/system/Files.hpp"

namespace app {
namespace {

bool Requested(const wchar_t* Switch) {
  const int count = lumo::GetParameterCount();
  for (int i = 1; i <= count; ++i)
    if (lumo::GetParameter(i) == Switch) return true;
  return false;
}

// The file after "-log", or empty. A "-log" in last position names no file: a refusal too.
bool LogRequested(std::wstring& FileName) {
  const int count = lumo::GetParameterCount();
  for (int i = 1; i <= count; ++i)
    if (lumo::GetParameter(i) == L"-log") {
      FileName = lumo::GetParameter(i + 1);
      return true;
    }
  return false;
}

int Run() {
  // A windowless run shows no message box either: what would be one becomes a console line.
  const bool listOnly = Requested(L"-list");
  SilentRun = listOnly || Requested(L"-silent");
  if (SilentRun)
    platform::SetMessageBoxHandler([](const std::wstring& text, const std::wstring&, unsigned) {
      ConsoleWrite(L"<!> " + text);
      return IDOK;
    });

  if (std::wstring log; LogRequested(log)) {
    try {
      if (log.empty()) throw platform::EInOutError(L"\"-log\" names no log file", ERROR_INVALID_PARAMETER);
      OpenLog(log);
    } catch (const platform::EInOutError& error) {
      ShowDialog(L"Error", error.Message(), {platform::TMsgDlgBtn::mbOK});
      return kExitRefused;
    }
    LogLine(L"Started: \"" + platform::GetExecutablePath() + L"\" " + lumo::GetAllParameters());
  }

  if (!FindInstallReport()) return kExitRefused;
  if (!CheckUninstallTargets()) {
    LogLine(L"Start-up refused: the report names a folder that cannot be removed safely (\"" + Options.InstallPath +
            L"\", \"" + Options.AppDataPath + L"\")");
    return kExitRefused;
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

  // The wizard window is not part of this build yet.
  ShowDialog(L"Uninstall", L"The uninstall wizard is not available yet. Run the uninstaller with -silent.",
             {platform::TMsgDlgBtn::mbOK});
  PrepareClose();
  return kExitSucceeded;
}

}  // namespace

int RunUninstaller() {
  // A relocated copy takes the channel of the process that it took over from before its first line.
  AcceptHandOver();
  const int status = Run();
  // Every way out of a relocated copy reports to the first process, refusals too.
  CompleteHandOver(status);
  LogLine(L"Finished with status " + std::to_wstring(status));
  return status;
}

}  // namespace app
