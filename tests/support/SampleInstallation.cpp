/*
 * Runs the sample_install tool under a unique name and later removes the folders, shortcuts and
 * registry record belonging to that name. The constructor only records the tool's output and exit
 * status, so a test checks Created() before relying on the installation. Cleanup works from the
 * name alone and so also covers a partly made or already uninstalled installation.
 */
#include "tests/support/SampleInstallation.hpp"

#include <shlobj.h>

#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"

namespace testing_support {

// Both paths are built from name_, which works because name_ is declared, and so initialized,
// before them.
SampleInstallation::SampleInstallation(const std::vector<std::wstring>& options, const std::wstring& hint)
    : name_(UniqueName(hint)),
      installPath_(KnownFolder(FOLDERID_ProgramFiles) + L"\\" + name_),
      dataPath_(KnownFolder(FOLDERID_LocalAppData) + L"\\" + name_) {
  std::wstring line = L"\"" + BinPath(L"sample_install.exe") + L"\" --name \"" + name_ + L"\" --install-path \"" +
                      installPath_ + L"\" --data-path \"" + dataPath_ + L"\"";
  // Each option gets its own quotes, so one that contains spaces reaches the tool as a single
  // argument.
  for (const std::wstring& option : options) line += L" \"" + option + L"\"";
  const ProcessResult result = RunProcess(line);
  output_ = result.Output;
  created_ = result.ExitCode == 0;
}

SampleInstallation::~SampleInstallation() {
  for (const std::wstring& folder : {installPath_, dataPath_}) {
    try {
      // An exception must not leave the destructor, and a folder that can't be removed must not
      // stop the rest of the cleanup.
      platform::DeleteDirectoryTree(folder);
    } catch (...) {
    }
  }
  for (const std::wstring& link : {MenuShortcut(), DesktopShortcut()}) {
    // DeleteFileW refuses read-only files, so the attributes are reset first.
    SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(link.c_str());
  }
  platform::TRegistry reg(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  reg.DeleteKey(RecordKey());
}

std::wstring SampleInstallation::MenuShortcut() const { return KnownFolder(FOLDERID_Programs) + L"\\" + name_ + L".lnk"; }
std::wstring SampleInstallation::DesktopShortcut() const {
  return KnownFolder(FOLDERID_Desktop) + L"\\" + name_ + L".lnk";
}
std::wstring SampleInstallation::RecordKey() const {
  return L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name_;
}
bool SampleInstallation::RecordExists() const { return KeyExists(HKEY_LOCAL_MACHINE, RecordKey()); }

RunningApplication::RunningApplication(const TempFolder& Where, const std::wstring& Name) : FPath(Where / Name) {
  platform::CopyFileTo(BinPath(L"test_window.exe"), FPath);
  std::wstring command = L"\"" + FPath + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    CloseHandle(info.hThread);
    FProcess = info.hProcess;
    WaitForInputIdle(FProcess, 5000);
  }
}

RunningApplication::~RunningApplication() {
  if (FProcess && WaitForSingleObject(FProcess, 0) == WAIT_TIMEOUT) TerminateProcess(FProcess, 9);
  if (FProcess) WaitForSingleObject(FProcess, 5000), CloseHandle(FProcess);
}

}  // namespace testing_support
