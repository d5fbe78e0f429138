#pragma once
// A sample installation made by the project's sample_install tool, under a name of its own,
// with whatever it leaves behind cleaned up when the test ends.
#include <string>
#include <vector>

#include "tests/support/TestSupport.hpp"

namespace testing_support {

class SampleInstallation {
 public:
  // Options go to sample_install as they are (see its usage); --name and the folders are set here.
  explicit SampleInstallation(const std::vector<std::wstring>& options = {}, const std::wstring& hint = L"Sample App");
  ~SampleInstallation();
  SampleInstallation(const SampleInstallation&) = delete;
  SampleInstallation& operator=(const SampleInstallation&) = delete;

  bool Created() const { return created_; }
  const std::wstring& Name() const { return name_; }
  const std::wstring& InstallPath() const { return installPath_; }
  const std::wstring& DataPath() const { return dataPath_; }
  std::wstring Report() const { return installPath_ + L"\\InstallReport.ini"; }
  std::wstring Uninstaller() const { return installPath_ + L"\\uninstaller.exe"; }
  std::wstring MenuShortcut() const;
  std::wstring DesktopShortcut() const;
  std::wstring RecordKey() const;
  bool RecordExists() const;
  const std::string& ToolOutput() const { return output_; }

 private:
  std::wstring name_, installPath_, dataPath_;
  std::string output_;
  bool created_ = false;
};

// The test window program running under another program's name (the sample application's
// executable, say), until it is asked to close.
class RunningApplication {
 public:
  RunningApplication(const TempFolder& Where, const std::wstring& Name);
  ~RunningApplication();
  RunningApplication(const RunningApplication&) = delete;
  RunningApplication& operator=(const RunningApplication&) = delete;
  bool Started() const { return FProcess != nullptr; }
  bool Ended(DWORD TimeoutMs) const { return WaitForSingleObject(FProcess, TimeoutMs) == WAIT_OBJECT_0; }

 private:
  std::wstring FPath;
  HANDLE FProcess = nullptr;
};

}  // namespace testing_support
