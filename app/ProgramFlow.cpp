// The program entry's sequence: report, relocation, switch pass, then the silent run or the window.
#include "app/ProgramFlow.hpp"

#include <windows.h>

#include <algorithm>

#include "app/output/ConsoleAndDialogs.hpp"
#include "app/steps/DryRun.hpp"
#include "app/relocation/HandOver.hpp"
#include "app/report/InstallReport.hpp"
#include "app/run/RunState.hpp"
#include "app/safety/ProtectedFolders.hpp"
#include "app/relocation/Relocation.hpp"
#include "app/safety/RunGuard.hpp"
#include "app/cli/Switches.hpp"
#include "app/safety/TargetSafety.hpp"
#include "app/output/UninstallLog.hpp"
#include "app/safety/LogPlace.hpp"
#include "app/steps/LockedFiles.hpp"
#include "app/steps/UninstallSteps.hpp"
#include "app/wizard/Uninstaller.hpp"
#include "lumo/foundation/Parameters.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Resource.hpp"
#include "platform/graphics/ImageDecoder.hpp"
#include "platform/runtime/BackgroundThread.hpp"
#include "platform/runtime/MessageBox.hpp"
#include "platform/system/Files.hpp"
#include "platform/ui/Application.hpp"

namespace app {
namespace {

// A switch without its value, or a word that names no switch: nothing else happens. Like the
// help, the line goes to the console of a caller who typed the command; elsewhere it is the
// error dialog.
int RefuseCommandLine(const TRunState& Run, const TCommandLine& Line) {
  // Not even the log is opened.
  const std::wstring text = Line.Refusal();
  if (Run.SilentRun || ConsoleListens())
    ConsoleWrite(L"<!> " + text);
  else
    ShowDialog(L"Error", text, {platform::TMsgDlgBtn::mbOK});
  return kExitRefused;
}

// A log inside a folder that the uninstall removes would be deleted while it is written.
bool CheckLogOutsideTargets(const AppOptions& Options, const TCommandLine& Line) {
  const TRunKind kind = RunKindOf(Line);
  if (!Line.Has(TSwitch::Log) || (kind != TRunKind::Silent && kind != TRunKind::Window)) return true;
  const std::wstring log = Line.Value(TSwitch::Log);
  const bool dataRemoved = !Line.Has(TSwitch::KeepAppData);
  const wchar_t* const folder = LogPathLiesIn(log, Options.InstallPath)                 ? L"install folder"
                                : dataRemoved && LogPathLiesIn(log, Options.AppDataPath) ? L"data folder"
                                                                                          : nullptr;
  if (!folder) return true;
  const std::wstring text = L"The log file \"" + ResolvePath(log) + L"\" lies in the " + folder +
                            L", which the uninstall removes";
  LogLine(L"Start-up refused: " + text);
  ShowDialog(L"Error", text, {platform::TMsgDlgBtn::mbOK});
  return false;
}

// A dry run and the help change nothing, so they need no guard and may run beside an uninstall.
bool TouchesNothing(const TCommandLine& Line) {
  return RunKindOf(Line) == TRunKind::List || Line.Has(TSwitch::Help);
}

int RunFromStartUp(TRunState& Run) {
  const TCommandLine& line = CommandLineSwitches();
  const TRunKind kind = RunKindOf(line);
  // A windowless run shows no message box either: what would be one becomes a console line.
  Run.SilentRun = line.Has(TSwitch::List) || line.Has(TSwitch::Silent);
  // COM and GDI+ only for a run that can show a window: a silent run never loads them.
  if (!Run.SilentRun) {
    platform::Application->Initialize();
    // The imaging library loads on the background thread while the report is read and the
    // window built; the first page's picture (small, and decoded again when its page shows)
    // is the sample. Without that thread the first decode loads it.
    if (const auto sample = platform::FindResourceData(::GetModuleHandleW(nullptr), L"PAGE_WELCOME", RT_RCDATA)) {
      try {
        platform::RunInBackground([data = sample->data(), size = sample->size()] { platform::WarmUpImageDecoders(data, size); });
      } catch (const platform::Exception&) {
      }
    }
  }
  if (Run.SilentRun) {
    ShowDialogsOnConsole();
    platform::SetMessageBoxHandler([](const std::wstring& text, const std::wstring&, unsigned) {
      ConsoleWrite(L"<!> " + text);
      return IDOK;
    });
  }
  // The help needs no report, opens no log and touches nothing, whatever else the line holds.
  if (kind == TRunKind::Help) return ShowHelp();
  if (kind == TRunKind::Refused) return RefuseCommandLine(Run, line);

  // The log is opened only once it is known not to lie in a folder that the run removes;
  // what happens until then is written after its first lines.
  const bool logged = line.Has(TSwitch::Log);
  if (logged) HoldLogLines();
  const auto openLog = [&] {
    try {
      OpenLog(line.Value(TSwitch::Log));
    } catch (const platform::EInOutError& error) {
      DropHeldLogLines();
      ShowDialog(L"Error", error.Message(), {platform::TMsgDlgBtn::mbOK});
      return false;
    }
    LogRunStart();
    return true;
  };
  // A refusal before the targets are known removes nothing, so its log may lie anywhere.
  const auto refuse = [&] {
    if (logged) openLog();
    return kExitRefused;
  };
  if (!FindInstallReport(Run, HandedOverReportDigest())) return refuse();
  if (!CheckUninstallTargets(Run.Options, Run.TargetsJudgedWhole)) {
    LogLine(L"Start-up refused: the report names a folder that cannot be removed safely (\"" +
            Run.Options.InstallPath + L"\", \"" + Run.Options.AppDataPath + L"\")");
    return refuse();
  }
  if (!CheckLogOutsideTargets(Run.Options, line)) {
    DropHeldLogLines();
    return kExitRefused;
  }
  if (logged && !openLog()) return kExitRefused;
  if (!TouchesNothing(line)) {
    if (!TakeRunGuard(Run.Options, HandOverAccepted())) return kExitAnotherRun;
    RemoveEarlierCopies();
  }
  // A dry run never relocates: it deletes nothing, not even its own folder.
  if (!line.Has(TSwitch::List)) {
    try {
      if (int status = kExitSucceeded; RelocateToTemp(Run, status)) return status;
    } catch (const platform::EInOutError&) {
      return kExitRefused;  // the copy could not be made; its error has been shown
    }
  }
  AwaitHandOver();
  int status = kExitSucceeded;
  if (ProcessParameters(Run, status)) return status;

  // No wizard for a copy that no one waits for any more; an end asked for while starting up
  // would be lost to the loop below.
  if (CopyAbandoned(Run)) return UninstallStatus(Run);
  TUninstaller* window = nullptr;
  platform::Application->CreateForm(window, Run);
  platform::Application->Run();
  return UninstallStatus(Run);
}

}  // namespace

int RunUninstaller(TRunState& State) {
  // "-list -json": the document carries the console lines.
  if (ListsAsJson()) CaptureConsoleLines(HoldListingLine);
  // A relocated copy takes the channel of the process that it took over from before its first line.
  AcceptHandOver(State);
  BeginCopyRun(State);
  const int status = RunFromStartUp(State);
  // "-list -json": the document is the run's only output, refusals included.
  FinishListing(State, status);
  // Every way out of a relocated copy reports to the first process, refusals too.
  CompleteHandOver(State, status);
  // The summary is the log's last line: what the clean-up removes comes before it. A run
  // handed over to its copy has one summary, the copy's, which ends last.
  FinishRun(State);
  if (HandedOverToCopy()) LogLine(L"Ended with the status that the copy reported, " + std::to_wstring(status));
  else LogSummary(status, RestartPending());
  return status;
}

}  // namespace app
