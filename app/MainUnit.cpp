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
#include "lumo/foundation/Console.hpp"
#include "lumo/foundation/Strings.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/IniFile.hpp"
#include "platform/ui/Application.hpp"
#include "vela/forms/Dialogs.hpp"

namespace app {

AppOptions Options;
std::wstring ReportFile;
bool AutoDelete = false;
bool CloseAfterFinish = false;
std::uint8_t StartPage = 1;
bool SilentRun = false;

const std::wstring HelpText = BuildHelpText();

namespace {

const platform::TMsgDlgButtons kOk{platform::TMsgDlgBtn::mbOK};

// Why Path cannot be read as a report: empty when it names a file on a disk that this process
// can open for reading.
std::wstring WhyUnreadable(const std::wstring& Path) {
  platform::UniqueFileHandle file(CreateFileW(platform::ToLongPath(Path).c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file || !GetFileInformationByHandle(file.get(), &info)) return platform::SystemErrorMessage(GetLastError());
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return L"it is a folder";
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return L"it is no file on a disk";
  return {};
}

// A report named with "-r" is the report: when it cannot be read, no other one stands in for
// it, since that would remove another application than the one named.
bool FindNamedReport(const std::wstring& Named) {
  ReportFile = Named;
  const std::wstring why = WhyUnreadable(Named);
  if (why.empty()) return true;
  const std::wstring full = platform::GetFullPath(Named);
  const std::wstring shown = full.empty() ? Named : ShownPath(full);
  LogLine(L"Start-up refused: the install report \"" + shown + L"\" cannot be read: " + why);
  ShowDialog(L"Error", L"The install report " + shown + L" cannot be read", kOk);
  return false;
}

bool FindUnnamedReport() {
  ReportFile = platform::IncludeTrailingPathDelimiter(platform::ExtractFilePath(platform::GetExecutablePath())) +
               L"InstallReport.ini";
  if (!platform::FileExists(ReportFile)) {
    for (const std::wstring& name : platform::ListFileNames(platform::GetCurrentDir()))
      if (name.find(L"InstallReport") != std::wstring::npos) ReportFile = L".\\" + name;
  }
  if (platform::FileExists(ReportFile)) return true;
  LogLine(L"Start-up refused: no install report found (last tried \"" + ReportFile + L"\")");
  ShowDialog(L"Error", L"The uninstaller cannot start as there is no install report file avalabile", kOk);
  return false;
}

}  // namespace

bool FindInstallReport() {
  const std::wstring named = CommandLineSwitches().Value(TSwitch::Report);
  if (!(named.empty() ? FindUnnamedReport() : FindNamedReport(named))) return false;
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
  const TCommandLine& line = CommandLineSwitches();
  for (const TWord& word : line.Words) {
    if (word.Kind != TWordKind::Switch) continue;  // values and other words are passed over
    switch (word.Switch) {
      case TSwitch::SelfDelete:
        AutoDelete = true;
        break;
      case TSwitch::Help:
        if (fromConsole) {
          for (const std::wstring& text : lumo::SplitText(HelpText, L'\r')) ConsoleWrite(text);
          lumo::sysconsole::Disconnect();
        } else {
          ShowDialog(L"Help", HelpText, kOk);
        }
        ExitStatus = kExitSucceeded;
        return true;
      case TSwitch::Silent:
        ConsoleWrite(L"(!) Uninstall type: silent");
        break;
      case TSwitch::Start:
        ConsoleWrite(L"(!) Uninstall type: normal");
        StartPage = 3;
        break;
      case TSwitch::CloseWhenFinished:
        CloseAfterFinish = true;
        break;
      case TSwitch::KeepAppData:
        Options.RemoveProgramData = false;
        break;
      case TSwitch::Report:
      case TSwitch::List:
      case TSwitch::Log:
        break;  // read at start-up
    }
  }
  const TRunKind kind = RunKindOf(line);
  // A dry run touches nothing, whatever else the command line asks for.
  if (kind == TRunKind::List) {
    ListTargets();
    ExitStatus = kExitSucceeded;
    return true;
  }
  if (kind != TRunKind::Silent) return false;
  const std::wstring target = L"Uninstalling " + Options.AppName + L" from " + Options.InstallPath;
  ConsoleWrite(L"(!) " + target);
  LogLine(target);
  for (int step = 1; step <= 3; ++step) RunUninstallStep(step);
  if (RestartPending()) ConsoleWrite(L"(!) Some files are in use: they will be removed when Windows restarts");
  ConsoleWrite(UninstallError ? L"<!> Error: an error occured" : L"(!) Successfully uninstalled!");
  ExitStatus = UninstallStatus();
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
