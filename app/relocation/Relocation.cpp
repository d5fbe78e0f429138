// Running from a copy: an uninstaller inside the folder it deletes restarts from a copy in a
// private temporary folder; the first process waits for the copy and ends with its status, and
// the copy deletes itself and its folder a few seconds after it has ended, however it ends.
#include "app/relocation/Relocation.hpp"

#include <windows.h>

#include <memory>
#include <vector>

#include "app/output/ConsoleAndDialogs.hpp"
#include "app/relocation/HandOver.hpp"
#include "app/steps/LockedFiles.hpp"
#include "app/run/RunState.hpp"
#include "app/safety/PrivateFolder.hpp"
#include "app/cli/Switches.hpp"
#include "app/output/UninstallLog.hpp"
#include "app/steps/UninstallSteps.hpp"
#include "lumo/foundation/Console.hpp"
#include "lumo/foundation/Launch.hpp"
#include "lumo/foundation/Parameters.hpp"
#include "lumo/foundation/PathExpansion.hpp"
#include "lumo/registry/Paths.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/FolderEntries.hpp"
#include "platform/core/Handle.hpp"
#include "platform/runtime/HandleWait.hpp"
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
  if (!platform::SameFileName(platform::ExtractFileName(exe), kCopyName)) return {};
  if (!platform::SameFileName(parent, temp)) return {};
  if (!platform::ExtractFileName(folder).starts_with(kFolderPrefix)) return {};
  return folder;
}

bool SelfDeletionScheduled = false;
bool HandedOver = false;
std::unique_ptr<platform::THandleWait> FirstProcessWatch;
bool FirstProcessEnded = false;

// How long a copy keeps trying to remove the emptied install folder after the first process
// has ended: the caller that waited for it (a cmd.exe working in that folder) lets go when it
// returns, moments later.
constexpr DWORD kInstallFolderWaitMs = 20000;

void RemoveEmptiedInstallFolder(const TRunState& Run) {
  const AppOptions& Options = Run.Options;
  const ULONGLONG deadline = GetTickCount64() + kInstallFolderWaitMs;
  DWORD error = 0;
  for (;;) {
    // Through a handle checked to be the folder named: a link put in its place is not
    // followed (removing it would remove the target under Wine).
    const platform::UniqueFileHandle folder = platform::OpenCheckedFolder(Options.InstallPath, true);
    const DWORD code = folder ? platform::RemoveOpenFolder(folder.get()) : GetLastError();
    if (code == 0 || code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
      LogLine(L"Removed what was left of \"" + Options.InstallPath + L"\"");
      return;
    }
    if (code == ERROR_CANT_ACCESS_FILE) {
      LogLine(L"The install folder \"" + Options.InstallPath + L"\" is now a link or another folder: left as it is");
      return;
    }
    error = code;
    if (code == ERROR_DIR_NOT_EMPTY || GetTickCount64() >= deadline) break;
    Sleep(200);
  }
  if (Run.InstallFolderHoldsKept) {
    LogLine(L"The install folder \"" + Options.InstallPath + L"\" stays: it holds what this uninstall keeps");
    return;
  }
  // Entries in use in the folder go at the next restart, and the folder follows them; an
  // empty folder that a caller still holds goes then too.
  const std::wstring folder = platform::ExcludeTrailingPathDelimiter(platform::ToLongPath(Options.InstallPath));
  if ((error != ERROR_DIR_NOT_EMPTY || RestartPending()) && ScheduleAtRestart(folder))
    LogLine(L"The install folder \"" + Options.InstallPath + L"\" goes at the next restart");
  else
    LogLine(L"Cannot remove the install folder \"" + Options.InstallPath + L"\": " + platform::SystemErrorMessage(error));
}

// The relocated copy's own file, held open so that the start-up of later runs, which removes
// the folders of copies that are gone, leaves this one alone.
void HoldCopy(const std::wstring& copy) {
  static std::vector<platform::UniqueFileHandle> held;
  if (platform::UniqueFileHandle file = HoldPrivateFile(copy)) held.push_back(std::move(file));
}

// The copy inherits this process's inheritable handles, and on Windows the handle of a
// working folder is one: this process's own, and the one it inherited from a caller that works
// in the install folder (cmd.exe after `cd /d`). The copy could never remove a folder that it
// holds itself. It needs none of them: the handles it is given are made afterwards
// (StartCopyAndWait), so none made before is passed on. The system gives out the lowest free
// handle values, so a process this small has its few dozen handles at the bottom of the table;
// the walk ends after a long run of free values (each look costs a call to the system).
void PassNoEarlierHandles() {
  constexpr int kFreeRunEnd = 256;
  for (UINT_PTR value = 4, free = 0; free < kFreeRunEnd; value += 4) {
    const HANDLE handle = reinterpret_cast<HANDLE>(value);
    DWORD flags = 0;
    if (!GetHandleInformation(handle, &flags)) {
      ++free;
      continue;
    }
    free = 0;
    if (flags & HANDLE_FLAG_INHERIT) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, 0);
  }
}

}  // namespace

bool HandedOverToCopy() { return HandedOver; }

bool IsRelocatedCopy() { return !RelocatedFolder(platform::GetExecutablePath()).empty(); }

bool RelocateToTemp(const TRunState& Run, int& ExitStatus) {
  const std::wstring exe = platform::GetExecutablePath();
  const std::wstring own = platform::IncludeTrailingPathDelimiter(platform::ExtractFilePath(exe));
  const std::wstring install = platform::IncludeTrailingPathDelimiter(Run.Options.InstallPath);
  if (!platform::SameFileName(own, install)) return false;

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
  const std::wstring report = platform::GetFullPath(Run.ReportFile);
  const std::wstring parameters = L"-ad -r " + Quoted(report.empty() ? Run.ReportFile : report) + L" " + RelayedParameters();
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
    HoldCopy(copy);
  } catch (const platform::EInOutError& error) {
    ShowDialog(L"Error", L"The uninstaller cannot copy itself to the temporary folder: " + error.Message(),
               {platform::TMsgDlgBtn::mbOK});
    throw;
  }
  PassNoEarlierHandles();
  try {
    ExitStatus = StartCopyAndWait(copy, parameters, temp, Run.ReportDigest);
    HandedOver = true;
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
  if (HandOverAccepted() || !IsRelocatedCopy()) return;
  if (const unsigned long parent = platform::GetParentProcessId(); parent && !platform::WaitForProcessEnd(parent, 10000))
    LogLine(L"Relocated: the process that started this copy (process " + std::to_wstring(parent) +
            L") has not ended within 10 s, or cannot be watched; the uninstall goes on");
}

void RemoveEarlierCopies() {
  for (const std::wstring& folder : RemoveUnusedPrivateFolders(lumo::ExpandPath(L"%TEMP%\\"), kFolderPrefix, kCopyName,
                                                                RelocatedFolder(platform::GetExecutablePath())))
    LogLine(L"Removed the folder of an earlier temporary copy, \"" + folder + L"\"");
}

void BeginCopyRun(const TRunState& Run) {
  if (!IsRelocatedCopy()) return;
  HoldCopy(platform::GetExecutablePath());
  // The hand-over holds the first process already; it was made sure of when it was accepted.
  const HANDLE first = HandOverFirstProcess();
  if (!first) return;
  // A first process that was killed (a deployment tool that gave up on the run) leaves a
  // wizard that no one waits for: unless the uninstall has begun, the copy ends too, and so
  // removes itself. A silent run finishes without a message loop and ends anyway.
  FirstProcessWatch = std::make_unique<platform::THandleWait>(
      first,
      [&Run] {
        FirstProcessEnded = true;
        if (CopyAbandoned(Run)) platform::Application->Terminate();
      },
      platform::THandleWait::TRepeat::Once);
}

bool CopyAbandoned(const TRunState& Run) {
  static bool said = false;
  if (!IsRelocatedCopy() || Run.UninstallBegan || !(FirstProcessEnded || HandOverLost())) return false;
  if (!said) LogLine(L"Relocated: the first process has ended before the uninstall began; ending too");
  said = true;
  return true;
}

void ScheduleSelfDeletion() { SelfDeletionScheduled = true; }

void FinishRun(const TRunState& Run) {
  FirstProcessWatch.reset();
  if (Run.FirstUninstallerRemoved) {
    // The caller's console lives while a process uses it, and its host (Wine's conhost.exe)
    // works in the caller's folder: nothing more is written to it, so this copy lets go.
    lumo::sysconsole::Disconnect();
    RemoveEmptiedInstallFolder(Run);
  }
  const std::wstring exe = platform::GetExecutablePath();
  const std::wstring folder = RelocatedFolder(exe);
  if (!SelfDeletionScheduled && folder.empty()) return;
  const std::wstring system = platform::GetSystemFolder();
  const std::wstring command = SelfDeletionCommand(system, exe, folder);
  LogLine(L"Self-deletion: " + system + L"\\cmd.exe /c " + command);
  lumo::ShellRun(system + L"\\cmd.exe", false, L"/c " + command, false, lumo::ExpandPath(L"%SYSTEMROOT%"));
}

std::wstring SelfDeletionCommand(const std::wstring& System, const std::wstring& Exe, const std::wstring& Folder) {
  // The hidden command interpreter waits about three seconds, by which time this process has
  // ended, then deletes the file and, for a relocated copy, its folder. The wait reads no
  // input (timeout.exe refuses a hidden interpreter's input and ends at once), and each step
  // runs whatever the one before it did ("&", not "&&").
  std::wstring command = Quoted(System + L"\\PING.EXE") + L" -n 4 127.0.0.1 >nul & del /f /q " + Quoted(Exe);
  if (!Folder.empty()) command += L" & rd " + Quoted(Folder);
  return Quoted(command);
}

void PrepareClose(TRunState& Run) {
  CompleteHandOver(Run, UninstallStatus(Run));
  if (Run.AutoDelete) ScheduleSelfDeletion();
  // The close query that called this has marked itself done, so this close goes through.
  auto* window = dynamic_cast<platform::TCustomForm*>(platform::Application->GetMainForm());
  if (window && window->GetVisible())
    window->Close();
  else
    platform::Application->Terminate();
}

}  // namespace app
