#pragma once
// A sample installation made by the project's sample_install tool, under a name of its own,
// with whatever it leaves behind cleaned up when the test ends.
#include <string>
#include <vector>

#include "tests/support/TestSupport.hpp"

namespace testing_support {

inline const std::string kSucceededLine = "(!) Successfully uninstalled!";
inline const std::string kFailedLine = "<!> Error: an error occurred";

// What a silent run prints: the type line, the line that names the application and the
// install folder it removes, then Rest.
std::vector<std::string> SilentLines(const std::wstring& Name, const std::wstring& InstallPath,
                                     const std::vector<std::string>& Rest);

class SampleInstallation {
 public:
  // Options go to sample_install as they are (see its usage); --name and the folders are set here.
  // The install and data folders are made under Program Files and the local application data
  // folder, unless InstallPath or DataPath name others.
  explicit SampleInstallation(const std::vector<std::wstring>& options = {}, const std::wstring& hint = L"Sample App",
                              const std::wstring& InstallPath = L"", const std::wstring& DataPath = L"");
  ~SampleInstallation();
  SampleInstallation(const SampleInstallation&) = delete;
  SampleInstallation& operator=(const SampleInstallation&) = delete;

  bool Created() const { return created_; }
  const std::wstring& Name() const { return name_; }
  const std::wstring& InstallPath() const { return installPath_; }
  const std::wstring& DataPath() const { return dataPath_; }
  std::wstring Report() const { return installPath_ + L"\\InstallReport.ini"; }
  // -r "<Report()>": the uninstaller's switch that names this installation's report.
  std::wstring ReportSwitch() const { return testing_support::ReportSwitch(Report()); }
  std::wstring Uninstaller() const { return installPath_ + L"\\uninstaller.exe"; }
  std::wstring MenuShortcut() const;
  std::wstring DesktopShortcut() const;
  std::wstring RecordKey() const;
  bool RecordExists() const;  // in HKLM's 64-bit view
  bool RecordExistsIn(HKEY Root, REGSAM View) const;
  const std::string& ToolOutput() const { return output_; }
  // The lines of a silent run that removes this installation, ending with Rest.
  std::vector<std::string> SilentLines(const std::vector<std::string>& Rest) const {
    return testing_support::SilentLines(name_, installPath_, Rest);
  }

 private:
  std::wstring name_, installPath_, dataPath_;
  std::string output_;
  bool created_ = false;
};

}  // namespace testing_support
