/*
 * Sets up a throwaway installation by running sample_install.exe from the test program's own
 * folder, and takes it down again on destruction. One unique name yields the default folders, both
 * shortcuts and the record key, so cleanup recomputes the places to clear instead of tracking what
 * the tool made. A tool that fails throws nothing here: its exit status and output are kept for
 * the test to check.
 */
#include "tests/support/SampleInstallation.hpp"

#include <shlobj.h>

#include <utility>

#include "platform/core/TextEncoding.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"

namespace testing_support {

std::vector<std::string> SilentLines(const std::wstring& Name, const std::wstring& InstallPath,
                                     const std::vector<std::string>& Rest) {
  std::vector<std::string> lines{"(!) Uninstall type: silent",
                                 platform::ToUtf8(L"(!) Uninstalling " + Name + L" from " + InstallPath)};
  lines.insert(lines.end(), Rest.begin(), Rest.end());
  return lines;
}

// The folder defaults use name_, which works because the class declares it before both paths.
SampleInstallation::SampleInstallation(const std::vector<std::wstring>& options, const std::wstring& hint,
                                       const std::wstring& InstallPath, const std::wstring& DataPath)
    : name_(UniqueName(hint)),
      installPath_(InstallPath.empty() ? KnownFolder(FOLDERID_ProgramFiles) + L"\\" + name_ : InstallPath),
      dataPath_(DataPath.empty() ? KnownFolder(FOLDERID_LocalAppData) + L"\\" + name_ : DataPath) {
  std::wstring line = L"\"" + BinPath(L"sample_install.exe") + L"\" --name \"" + name_ + L"\" --install-path \"" +
                      installPath_ + L"\" --data-path \"" + dataPath_ + L"\"";
  // Each element becomes one quoted argument, so spaces inside it do not split it.
  for (const std::wstring& option : options) line += L" \"" + option + L"\"";
  const ProcessResult result = RunProcess(line);
  output_ = result.Output;
  created_ = result.ExitCode == 0;
}

// Runs whatever created_ says, so a half-finished installation is cleared too.
SampleInstallation::~SampleInstallation() {
  for (const std::wstring& folder : {installPath_, dataPath_}) {
    // Caught per folder: a failure on the first still lets the rest be cleaned, and an exception
    // leaving a destructor would end the program.
    try {
      platform::DeleteDirectoryTree(folder);
    } catch (...) {
    }
  }
  for (const std::wstring& link : {MenuShortcut(), DesktopShortcut()}) {
    // DeleteFileW refuses a read-only file, so the attributes are reset first.
    SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(link.c_str());
  }
  // In every place sample_install may have written it (--record-view).
  for (const auto& [root, view] : {std::pair{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY}, std::pair{HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY},
                                   std::pair{HKEY_CURRENT_USER, KEY_WOW64_64KEY}}) {
    // The view is part of the access mask given at construction, hence a new object for each
    // place.
    platform::TRegistry reg(KEY_ALL_ACCESS | view);
    reg.SetRootKey(root);
    reg.DeleteKey(RecordKey());
  }
}

std::wstring SampleInstallation::MenuShortcut() const { return KnownFolder(FOLDERID_Programs) + L"\\" + name_ + L".lnk"; }
std::wstring SampleInstallation::DesktopShortcut() const {
  return KnownFolder(FOLDERID_Desktop) + L"\\" + name_ + L".lnk";
}
std::wstring SampleInstallation::RecordKey() const {
  return L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name_;
}
bool SampleInstallation::RecordExists() const { return KeyExists(HKEY_LOCAL_MACHINE, RecordKey()); }
// KeyExists adds KEY_READ itself, so View needs only the KEY_WOW64 flag.
bool SampleInstallation::RecordExistsIn(HKEY Root, REGSAM View) const { return KeyExists(Root, RecordKey(), View); }

}  // namespace testing_support
