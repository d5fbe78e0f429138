// The program entry's sequence: report, relocation, switch pass, then the silent run or the window.
#include <windows.h>

#include "app/HandOver.hpp"
#include "app/MainUnit.hpp"
#include "app/Switches.hpp"
#include "app/TargetSafety.hpp"
#include "app/UninstallLog.hpp"
#include "app/Uninstaller.hpp"
#include "lumo/Parameters.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/MessageBox.hpp"
#include "platform/system/Files.hpp"
#include "platform/ui/Application.hpp"

namespace app {
namespace {

// A switch without its value: nothing else happens. Like the help, the line goes to the
// console of a caller who typed the command; elsewhere it is the error dialog.
int RefuseCommandLine(const TCommandLine& Line) {
  const std::wstring text = Line.MissingValue + L" needs a file name";
  LogLine(L"Start-up refused: " + text);
  if (SilentRun || StartedFromConsole())
    ConsoleWrite(L"<!> " + text);
  else
    ShowDialog(L"Error", text, {platform::TMsgDlgBtn::mbOK});
  return kExitRefused;
}

// A log inside a folder that the uninstall removes would be deleted while it is written.
bool CheckLogOutsideTargets(const TCommandLine& Line) {
  const TRunKind kind = RunKindOf(Line);
  if (!Line.Has(TSwitch::Log) || (kind != TRunKind::Silent && kind != TRunKind::Window)) return true;
  const std::wstring log = ResolvePath(Line.Value(TSwitch::Log));
  const bool dataRemoved = !Line.Has(TSwitch::KeepAppData) && !Options.AppDataPath.empty();
  const wchar_t* const folder = IsWithin(log, Options.InstallPath)              ? L"install folder"
                                : dataRemoved && IsWithin(log, Options.AppDataPath) ? L"data folder"
                                                                                      : nullptr;
  if (!folder) return true;
  const std::wstring text = L"The log file \"" + log + L"\" lies in the " + folder + L", which the uninstall removes";
  LogLine(L"Start-up refused: " + text);
  ShowDialog(L"Error", text, {platform::TMsgDlgBtn::mbOK});
  return false;
}

int Run() {
  const TCommandLine& line = CommandLineSwitches();
  const TRunKind kind = RunKindOf(line);
  // A windowless run shows no message box either: what would be one becomes a console line.
  SilentRun = kind == TRunKind::List || line.Has(TSwitch::Silent);
  // COM and GDI+ only for a run that can show a window: a silent run never loads them.
  if (!SilentRun) platform::Application->Initialize();
  if (SilentRun)
    platform::SetMessageBoxHandler([](const std::wstring& text, const std::wstring&, unsigned) {
      ConsoleWrite(L"<!> " + text);
      return IDOK;
    });
  if (kind == TRunKind::Refused) return RefuseCommandLine(line);

  if (line.Has(TSwitch::Log)) {
    try {
      OpenLog(line.Value(TSwitch::Log));
    } catch (const platform::EInOutError& error) {
      ShowDialog(L"Error", error.Message(), {platform::TMsgDlgBtn::mbOK});
      return kExitRefused;
    }
    LogLine(L"Started: \"" + platform::GetExecutablePath() + L"\" " + lumo::JoinParameters(line.Texts()));
  }

  if (!FindInstallReport()) return kExitRefused;
  if (!CheckUninstallTargets()) {
    LogLine(L"Start-up refused: the report names a folder that cannot be removed safely (\"" + Options.InstallPath +
            L"\", \"" + Options.AppDataPath + L"\")");
    return kExitRefused;
  }
  if (!CheckLogOutsideTargets(line)) return kExitRefused;
  // A dry run never relocates: it deletes nothing, not even its own folder.
  if (kind != TRunKind::List) {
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
  const int status = Run();
  // Every way out of a relocated copy reports to the first process, refusals too.
  CompleteHandOver(status);
  LogLine(L"Finished with status " + std::to_wstring(status));
  return status;
}

}  // namespace app
