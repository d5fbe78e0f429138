// Running from a copy: an uninstaller inside the folder it deletes restarts from a copy in a
// private temporary folder, and the copy deletes itself a few seconds after its window closes.
#include <windows.h>
#include <bcrypt.h>
#include <sddl.h>

#include "app/MainUnit.hpp"
#include "lumo/Launch.hpp"
#include "lumo/Parameters.hpp"
#include "lumo/PathExpansion.hpp"
#include "lumo/Paths.hpp"
#include "platform/Errors.hpp"
#include "platform/Files.hpp"
#include "platform/Handle.hpp"
#include "platform/Process.hpp"
#include "platform/SystemInfo.hpp"

namespace app {
namespace {

const wchar_t* const kCopyName = L"uninstaller_temp.exe";
const wchar_t* const kFolderPrefix = L"uninstall-";

std::wstring RandomHex(size_t bytes) {
  std::vector<UCHAR> random(bytes);
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random.data(), static_cast<ULONG>(random.size()),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    throw platform::EInOutError(L"No random numbers for the temporary folder", ERROR_GEN_FAILURE);
  static const wchar_t digits[] = L"0123456789abcdef";
  std::wstring hex;
  for (UCHAR b : random) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

// A new folder for this run alone: a random name that did not exist before, writable only
// by administrators and the system.
std::wstring CreatePrivateFolder(const std::wstring& parent) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)", SDDL_REVISION_1, &descriptor, nullptr))
    throw platform::EInOutError(L"Cannot describe the temporary folder's access", GetLastError());
  platform::ScopeExit freeDescriptor([&] { LocalFree(descriptor); });
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::wstring folder = parent + kFolderPrefix + RandomHex(16);
    if (CreateDirectoryW(folder.c_str(), &attributes)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS)
      throw platform::EInOutError(L"Cannot create \"" + folder + L"\": " + platform::SystemErrorMessage(GetLastError()),
                                  GetLastError());
  }
  throw platform::EInOutError(L"Cannot create a temporary folder in \"" + parent + L"\"", ERROR_ALREADY_EXISTS);
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// The folder of a relocated copy: the copy's own folder, when it is one that RelocateToTemp made.
std::wstring RelocatedFolder(const std::wstring& exe) {
  const std::wstring folder = platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(exe));
  const std::wstring parent = platform::ExtractFilePath(folder);
  const std::wstring temp = lumo::ExpandPath(L"%TEMP%\\");
  if (lumo::AsciiLower(platform::ExtractFileName(exe)) != kCopyName) return {};
  if (lumo::AsciiLower(parent) != lumo::AsciiLower(temp)) return {};
  if (platform::ExtractFileName(folder).rfind(kFolderPrefix, 0) != 0) return {};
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
    lumo::ShellRun(exe, true, lumo::GetAllParameters(), true, platform::GetCurrentDir());
    Sleep(500);
    return true;
  }
  const std::wstring temp = lumo::ExpandPath(L"%TEMP%\\");
  std::wstring copy;
  try {
    copy = CreatePrivateFolder(temp) + L"\\" + kCopyName;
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
  lumo::ShellRun(copy, true, parameters, true, temp);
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
  lumo::ShellRun(system + L"\\cmd.exe", false, L"/c " + Quoted(command), false, lumo::ExpandPath(L"%SYSTEMROOT%"));
}

void PrepareClose() {
  if (AutoDelete) ScheduleSelfDeletion();
  // The main window arrives with the wizard; until then there is nothing to close.
}

}  // namespace app
