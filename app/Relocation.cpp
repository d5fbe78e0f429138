// Running from a copy: an uninstaller inside the folder it deletes restarts from a copy in a
// private temporary folder, and the copy deletes itself a few seconds after its window closes.
#include <windows.h>

#include "app/MainUnit.hpp"
#include "app/PrivateFolder.hpp"
#include "lumo/Launch.hpp"
#include "lumo/Parameters.hpp"
#include "lumo/PathExpansion.hpp"
#include "lumo/Paths.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Process.hpp"
#include "platform/system/SystemInfo.hpp"

namespace app {
namespace {

const wchar_t* const kCopyName = L"uninstaller_temp.exe";
const wchar_t* const kFolderPrefix = L"uninstall-";

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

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

bool RelocateToTemp() {
  const std::wstring exe = platform::GetExecutablePath();
  const std::wstring own = platform::IncludeTrailingPathDelimiter(platform::ExtractFilePath(exe));
  const std::wstring install = platform::IncludeTrailingPathDelimiter(Options.InstallPath);
  if (lumo::AsciiLower(own) != lumo::AsciiLower(install)) return false;

  // Elevate first, so that the copy is made by the process that runs it, in a folder that
  // no other user can change in between.
  if (!platform::IsElevated()) {
    lumo::ShellRun(exe, lumo::kShowWindow, lumo::GetAllParameters(), lumo::kElevated, platform::GetCurrentDir());
    Sleep(500);
    return true;
  }
  const std::wstring temp = lumo::ExpandPath(L"%TEMP%\\");
  std::wstring copy;
  try {
    copy = CreatePrivateFolder(temp, kFolderPrefix) + L"\\" + kCopyName;
    platform::CopyFileTo(exe, copy);
  } catch (const platform::EInOutError& error) {
    ShowDialog(L"Error", L"The uninstaller cannot copy itself to the temporary folder: " + error.Message(),
               {platform::TMsgDlgBtn::mbOK});
    throw;
  }
  // The copy works in another folder, so it is given the report by its full path.
  const std::wstring report = platform::GetFullPath(ReportFile);
  const std::wstring parameters = L"-ad -r " + Quoted(report.empty() ? ReportFile : report) + L" " +
                                  lumo::GetAllParameters();
  lumo::ShellRun(copy, lumo::kShowWindow, parameters, lumo::kElevated, temp);
  Sleep(500);
  return true;
}

void AwaitHandOver() {
  // The first process ends half a second after starting this copy; its executable lies in the
  // folder that this copy deletes, so wait until it has gone.
  if (RelocatedFolder(platform::GetExecutablePath()).empty()) return;
  if (const unsigned long parent = platform::GetParentProcessId()) platform::WaitForProcessEnd(parent, 10000);
}

void ScheduleSelfDeletion() {
  // The command interpreter waits until this process has ended, deletes the file and, for a
  // relocated copy, its folder, and then ends itself.
  const std::wstring system = platform::GetSystemFolder();
  const std::wstring exe = platform::GetExecutablePath();
  std::wstring command = Quoted(system + L"\\timeout.exe") + L" /t 3 && del /f /q " + Quoted(exe);
  if (const std::wstring folder = RelocatedFolder(exe); !folder.empty()) command += L" && rd " + Quoted(folder);
  lumo::ShellRun(system + L"\\cmd.exe", lumo::kHideWindow, L"/c " + Quoted(command), lumo::kNotElevated,
                 lumo::ExpandPath(L"%SYSTEMROOT%"));
}

void PrepareClose() {
  if (AutoDelete) ScheduleSelfDeletion();
  // The main window arrives with the wizard; until then there is nothing to close.
}

}  // namespace app
