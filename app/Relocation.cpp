// Running from a copy: an uninstaller inside the folder it deletes restarts from a copy in a
// private temporary folder; the first process waits for the copy and ends with its status, and
// the copy deletes itself a few seconds after it has finished.
#include <windows.h>

#include <vector>

#include "app/HandOver.hpp"
#include "app/MainUnit.hpp"
#include "app/UninstallLog.hpp"
#include "app/PrivateFolder.hpp"
#include "app/Switches.hpp"
#include "lumo/foundation/Launch.hpp"
#include "lumo/foundation/Parameters.hpp"
#include "lumo/foundation/PathExpansion.hpp"
#include "lumo/registry/Paths.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Process.hpp"
#include "platform/system/Shell.hpp"
#include "platform/system/SystemInfo.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Form.hpp"

namespace app {
namespace {

const wchar_t* const kCopyName = L"uninstaller_temp.exe";
const wchar_t* const kFolderPrefix = L"uninstall-";

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// This run's parameters for the process that takes over, which works in another folder: a
// log file named by a relative path is given by its full path.
std::wstring RelayedParameters() {
  std::vector<std::wstring> parameters;
  for (const TWord& word : CommandLineSwitches().Words) {
    const std::wstring full = word.Kind == TWordKind::Value && word.Switch == TSwitch::Log
                                  ? platform::GetFullPath(word.Text)
                                  : std::wstring();
    parameters.push_back(full.empty() ? word.Text : full);
  }
  return lumo::JoinParameters(parameters);
}

// The process that takes over must read every switch of this run: a line that the system
// would cut could lose "-keepappdata" at its end. Shows the error when it does not fit.
bool FitsCommandLine(const std::wstring& Program, const std::wstring& Parameters) {
  // The system's limit, its terminating null included.
  constexpr std::size_t kLimit = 32767;
  const std::size_t length = Quoted(Program).size() + 1 + Parameters.size() + 1;
  if (length <= kLimit) return true;
  const std::wstring text = L"The command line is too long to hand on to the uninstaller that takes over (" +
                            std::to_wstring(length) + L" characters, at most " + std::to_wstring(kLimit) + L")";
  LogLine(L"Relocation refused: " + text);
  ShowDialog(L"Error", text, {platform::TMsgDlgBtn::mbOK});
  return false;
}

// The folder of a relocated copy: the copy's own folder, when it is one that RelocateToTemp made.
std::wstring RelocatedFolder(const std::wstring& exe) {
  const std::wstring folder = platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(exe));
  const std::wstring parent = platform::ExtractFilePath(folder);
  const std::wstring temp = lumo::ExpandPath(L"%TEMP%\\");
  if (lumo::AsciiLower(platform::ExtractFileName(exe)) != kCopyName) return {};
  if (lumo::AsciiLower(parent) != lumo::AsciiLower(temp)) return {};
  if (!platform::ExtractFileName(folder).starts_with(kFolderPrefix)) return {};
  return folder;
}

}  // namespace

bool RelocateToTemp(int& ExitStatus) {
  const std::wstring exe = platform::GetExecutablePath();
  const std::wstring own = platform::IncludeTrailingPathDelimiter(platform::ExtractFilePath(exe));
  const std::wstring install = platform::IncludeTrailingPathDelimiter(Options.InstallPath);
  if (lumo::AsciiLower(own) != lumo::AsciiLower(install)) return false;

  // Elevate first, so that the copy is made by the process that runs it, in a folder that
  // no other user can change in between. This process then ends with the elevated one's status.
  if (!platform::IsElevated()) {
    const std::wstring parameters = RelayedParameters();
    ExitStatus = kExitRefused;
    if (!FitsCommandLine(exe, parameters)) return true;
    LogLine(L"Relocation: not elevated, starting \"" + exe + L"\" elevated");
    unsigned long status = kExitRefused;
    if (!platform::ShellExecuteAndWait(L"runas", exe, parameters, platform::GetCurrentDir(), SW_SHOWNORMAL, status)) {
      ConsoleWrite(L"<!> The uninstaller could not start elevated");
      LogLine(L"Relocation: the elevated start was refused or failed");
    }
    ExitStatus = static_cast<int>(status);
    return true;
  }
  // The copy works in another folder, so it is given the report by its full path.
  const std::wstring report = platform::GetFullPath(ReportFile);
  const std::wstring parameters = L"-ad -r " + Quoted(report.empty() ? ReportFile : report) + L" " + RelayedParameters();
  const std::wstring temp = lumo::ExpandPath(L"%TEMP%\\");
  std::wstring copy;
  try {
    const std::wstring folder = CreatePrivateFolder(temp, kFolderPrefix);
    copy = folder + L"\\" + kCopyName;
    if (!FitsCommandLine(copy, parameters)) {
      RemoveDirectoryW(folder.c_str());
      ExitStatus = kExitRefused;
      return true;
    }
    platform::CopyFileTo(exe, copy);
  } catch (const platform::EInOutError& error) {
    ShowDialog(L"Error", L"The uninstaller cannot copy itself to the temporary folder: " + error.Message(),
               {platform::TMsgDlgBtn::mbOK});
    throw;
  }
  try {
    ExitStatus = StartCopyAndWait(copy, parameters, temp);
  } catch (const platform::EOSError& error) {
    ShowDialog(L"Error", error.Message(), {platform::TMsgDlgBtn::mbOK});
    ExitStatus = kExitRefused;
  }
  return true;
}

void AwaitHandOver() {
  // A copy that the first process waits for takes its file later (CompleteHandOver). One
  // started otherwise waits until the process that started it has gone, since that one's
  // executable lies in the folder that this copy deletes.
  if (HandOverAccepted() || RelocatedFolder(platform::GetExecutablePath()).empty()) return;
  if (const unsigned long parent = platform::GetParentProcessId()) platform::WaitForProcessEnd(parent, 10000);
}

void ScheduleSelfDeletion() {
  // The command interpreter waits until this process has ended, deletes the file and, for a
  // relocated copy, its folder, and then ends itself.
  const std::wstring system = platform::GetSystemFolder();
  const std::wstring exe = platform::GetExecutablePath();
  std::wstring command = Quoted(system + L"\\timeout.exe") + L" /t 3 && del /f /q " + Quoted(exe);
  if (const std::wstring folder = RelocatedFolder(exe); !folder.empty()) command += L" && rd " + Quoted(folder);
  lumo::ShellRun(system + L"\\cmd.exe", false, L"/c " + Quoted(command), false, lumo::ExpandPath(L"%SYSTEMROOT%"));
}

void PrepareClose() {
  CompleteHandOver(UninstallStatus());
  if (AutoDelete) ScheduleSelfDeletion();
  // The close query that called this has marked itself done, so this close goes through.
  auto* window = dynamic_cast<platform::TCustomForm*>(platform::Application->GetMainForm());
  if (window && window->GetVisible())
    window->Close();
  else
    platform::Application->Terminate();
}

}  // namespace app
