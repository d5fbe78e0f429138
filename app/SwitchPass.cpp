// The switch pass: what the switches set, the help, and the runs without a window (the dry
// run and the silent uninstall).
#include <windows.h>

#include "app/safety/ApplicationProcesses.hpp"
#include "app/output/ConsoleAndDialogs.hpp"
#include "app/steps/DryRun.hpp"
#include "app/relocation/HandOver.hpp"
#include "app/steps/LockedFiles.hpp"
#include "app/run/RunState.hpp"
#include "app/ProgramFlow.hpp"
#include "app/relocation/Relocation.hpp"
#include "app/cli/Switches.hpp"
#include "app/output/UninstallLog.hpp"
#include "app/steps/UninstallSteps.hpp"
#include "lumo/foundation/Console.hpp"
#include "lumo/foundation/Strings.hpp"

namespace app {
namespace {

const platform::TMsgDlgButtons kOk{platform::TMsgDlgBtn::mbOK};
// How long a silent run lets the running application close itself.
constexpr unsigned long kCloseWaitMs = 10000;

// A silent run has no page to ask the user on: it asks the application's processes to close,
// as "Terminate All" first does, and leaves alone what still runs (its files go at the
// restart, or fail the run).
void CloseRunningApplication(const AppOptions& Options) {
  const std::vector<TApplicationProcess> running = FindApplicationProcesses(Options);
  if (running.empty()) return;
  for (const TApplicationProcess& process : running) LogLine(L"Process gate: " + Described(process) + L" runs");
  for (const TApplicationProcess& process : AskToClose(running, kCloseWaitMs, false))
    ConsoleWrite(L"(!) Still running, left alone: " + process.Image);
}

}  // namespace

int ShowHelp() {
  const std::wstring help = BuildHelpText();
  if (ConsoleListens()) {
    for (const std::wstring& text : lumo::SplitText(help, L'\r')) ConsoleWrite(text);
    lumo::sysconsole::Disconnect();
  } else {
    ShowDialog(L"Help", help, kOk);
  }
  return kExitSucceeded;
}

bool ProcessParameters(TRunState& Run, int& ExitStatus) {
  const TCommandLine& line = CommandLineSwitches();
  for (const TWord& word : line.Words) {
    if (word.Kind != TWordKind::Switch) continue;  // values and other words are passed over
    switch (word.Switch) {
      case TSwitch::SelfDelete:
        Run.AutoDelete = true;
        break;
      case TSwitch::Help:
        break;  // shown at start-up, before the report is read: no run gets here with it
      case TSwitch::Silent:
        ConsoleWrite(L"(!) Uninstall type: silent");
        break;
      case TSwitch::Start:
        ConsoleWrite(L"(!) Uninstall type: normal");
        Run.StartPage = TWizardPage::Uninstall;
        break;
      case TSwitch::CloseWhenFinished:
        Run.CloseAfterFinish = true;
        break;
      case TSwitch::KeepAppData:
        Run.Options.RemoveProgramData = false;
        break;
      case TSwitch::Report:
      case TSwitch::List:
      case TSwitch::Json:
      case TSwitch::Log:
        break;  // read at start-up
      case TSwitch::NoRestart:
        break;  // deployment tools append it; the uninstaller never restarts Windows
    }
  }
  const TRunKind kind = RunKindOf(line);
  // A dry run touches nothing, whatever else the command line asks for.
  if (kind == TRunKind::List) {
    ListTargets(Run);
    ExitStatus = kExitSucceeded;
    return true;
  }
  if (kind != TRunKind::Silent) return false;
  const std::wstring target = L"Uninstalling " + Run.Options.AppName + L" from " + Run.Options.InstallPath;
  ConsoleWrite(L"(!) " + target);
  LogLine(target);
  CloseRunningApplication(Run.Options);
  for (int step = 1; step <= 3; ++step) RunUninstallStep(Run, step);
  if (RestartPending()) ConsoleWrite(L"(!) Some files are in use: they will be removed when Windows restarts");
  ConsoleWrite(Run.UninstallError ? L"<!> Error: an error occurred" : L"(!) Successfully uninstalled!");
  ExitStatus = UninstallStatus(Run);
  // The first process of a relocated run ends with this status; then its file goes.
  CompleteHandOver(Run, ExitStatus);
  // A relocated copy (started with "-ad") leaves nothing behind in the temporary folder.
  if (Run.AutoDelete) ScheduleSelfDeletion();
  return true;
}

}  // namespace app
