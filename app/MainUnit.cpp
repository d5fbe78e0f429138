// Start-up: finding and reading the install report, the switch pass, the console channel and
// the message-dialog request.
#include "app/MainUnit.hpp"

#include <windows.h>

#include "app/DryRun.hpp"
#include "app/HandOver.hpp"
#include "app/LockedFiles.hpp"
#include "app/ReportValues.hpp"
#include "app/Switches.hpp"
#include "app/UninstallLog.hpp"
#include "lumo/Console.hpp"
#include "lumo/Strings.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/IniFile.hpp"
#include "platform/ui/Application.hpp"
#include "vela/Dialogs.hpp"

namespace app {

AppOptions Options;
std::wstring ReportFile;
bool AutoDelete = false;
bool CloseAfterFinish = false;
std::uint8_t StartPage = 1;
bool SilentRun = false;

// Ten lines, each ended by a carriage return, so that splitting gives an empty eleventh line.
// The misspellings ("Avalabile", "instalation", "finnished") and the odd descriptions are the
// product's fixed wording, which users and scripts already know: keep them as they stand.
const std::wstring HelpText =
    L"Avalabile Parameters:\r"
    L"\r"
    L"------------------------\r"
    L"-help -> Shows this information\r"
    L"-silent -> Installs the program in the background with no GUI\r"
    L"-start -> Starts the instalation process after opening the program\r"
    L"-closeafterfinish -> Close the installer after the installation is finnished\r"
    L"-keepappdata -> Set the install path\r"
    L"-ad -> Auto-delete installer when closed\r"
    L"-r <filename> -> Load installer report\r";

namespace {
const platform::TMsgDlgButtons kOk{platform::TMsgDlgBtn::mbOK};
}

bool FindInstallReport() {
  ReportFile = CommandLineSwitches().ReportFile;
  if (ReportFile.empty())
    ReportFile = platform::IncludeTrailingPathDelimiter(platform::ExtractFilePath(platform::GetExecutablePath())) +
                 L"InstallReport.ini";
  if (!platform::FileExists(ReportFile)) {
    for (const std::wstring& name : platform::ListFileNames(platform::GetCurrentDir()))
      if (name.find(L"InstallReport") != std::wstring::npos) ReportFile = L".\\" + name;
  }
  if (!platform::FileExists(ReportFile)) {
    LogLine(L"Start-up refused: no install report found (last tried \"" + ReportFile + L"\")");
    ShowDialog(L"Error", L"The uninstaller cannot start as there is no install report file avalabile", kOk);
    return false;
  }
  LogLine(L"Install report: \"" + platform::GetFullPath(ReportFile) + L"\"");
  if (!LoadInstallReport(ReportFile)) return false;
  Options.RemoveProgramData = true;
  return true;
}

bool LoadInstallReport(const std::wstring& FileName) {
  const platform::TIniFile report(FileName);
  if (const std::wstring version = report.ReadString(L"Report", L"Report Version", L""); !IsKnownReportVersion(version)) {
    LogLine(L"Start-up refused: report version \"" + version + L"\" is not " + kReportVersion);
    ShowDialog(L"Error", L"The installer report version is mismatched. Installation cannot continue", kOk);
    return false;
  }
  Options.AppName = report.ReadString(L"Application", L"Name", L"");
  Options.InstallPath = report.ReadString(L"Application", L"Install Path", L"");
  Options.AppDataPath = report.ReadString(L"Application", L"Data Path", L"");
  Options.ExeLocation = report.ReadString(L"Application", L"Executable", L"");
  Options.CreateStartMenu = IsReportFlagSet(report.ReadString(L"Configuration", L"Shortcut-Menu", L""));
  Options.CreateDesktop = IsReportFlagSet(report.ReadString(L"Configuration", L"Shortcut-Desktop", L""));
  LogLine(L"Application \"" + Options.AppName + L"\", install folder \"" + Options.InstallPath + L"\", data folder \"" +
          Options.AppDataPath + L"\"");
  return true;
}

bool ProcessParameters(int& ExitStatus) {
  const bool fromConsole = ConsoleListens();
  bool silent = false, list = false;
  const std::vector<std::wstring>& parameters = CommandLineSwitches().Parameters;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const std::wstring& p = parameters[i];
    if (p == L"-ad") {
      AutoDelete = true;
    } else if (p == L"-help") {
      if (fromConsole) {
        for (const std::wstring& line : lumo::SplitText(HelpText, L'\r')) ConsoleWrite(line);
        lumo::sysconsole::Disconnect();
      } else {
        ShowDialog(L"Help", HelpText, kOk);
      }
      ExitStatus = kExitSucceeded;
      return true;
    } else if (const int which = lumo::IndexOfString(p, {L"-start", L"-silent"}); which >= 0) {
      if (which == 1) {
        ConsoleWrite(L"(!) Uninstall type: silent");
        silent = true;
      } else {
        ConsoleWrite(L"(!) Uninstall type: normal");
        StartPage = 3;
      }
    } else if (p == L"-closeafterfinish") {
      CloseAfterFinish = true;
    } else if (p == L"-keepappdata") {
      Options.RemoveProgramData = false;
    } else if (p == L"-list") {
      list = true;
    } else if (p == L"-log") {
      ++i;  // the log file, opened at start-up
    }
  }
  // A dry run touches nothing, whatever else the command line asks for.
  if (list) {
    ListTargets();
    ExitStatus = kExitSucceeded;
    return true;
  }
  if (!silent) return false;
  for (int step = 1; step <= 3; ++step) RunUninstallStep(step);
  if (RestartPending()) ConsoleWrite(L"(!) Some files are in use: they will be removed when Windows restarts");
  ConsoleWrite(UninstallError ? L"<!> Error: an error occured" : L"(!) Successfully uninstalled!");
  ExitStatus = UninstallError ? kExitStepFailed : kExitSucceeded;
  // The first process of a relocated run ends with this status; then its file goes.
  CompleteHandOver(ExitStatus);
  // A relocated copy (started with "-ad") leaves nothing behind in the temporary folder.
  if (AutoDelete) ScheduleSelfDeletion();
  return true;
}

bool ConsoleListens() {
  // A relocated copy writes to the console of the process that it took over from; a caller
  // that captures the output through a pipe or a file gets the lines whoever it is.
  return RelaysConsole() || lumo::sysconsole::ConsoleCalled() || lumo::sysconsole::OutputRedirected();
}

void ConsoleWrite(const std::wstring& Text) {
  if (!ConsoleListens()) return;
  try {
    lumo::sysconsole::QuickOutput(Text);
  } catch (const platform::EInOutError&) {
    // A caller that closed its end of the console gets no text; the exit status still tells.
  }
}

platform::TModalResult ShowDialog(const std::wstring& Title, const std::wstring& Text,
                                  platform::TMsgDlgButtons Buttons) {
  if (SilentRun) {
    ConsoleWrite(L"<!> " + Text);
    return platform::mrOk;
  }
  vela::FXDialog dialog;
  dialog.SetTitle(Title);
  dialog.SetText(Text);
  dialog.SetButtons(Buttons);
  // Over the main window once it is up; the dialogs of start-up have no parent.
  if (auto* main = dynamic_cast<platform::TCustomForm*>(platform::Application->GetMainForm());
      main && main->GetVisible())
    dialog.SetParentForm(main);
  return dialog.Execute();
}

}  // namespace app
