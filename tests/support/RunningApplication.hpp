#pragma once
// The test window program running under another program's name (the application the
// wizard is asked to remove), until it is asked to close or the test ends.
#include <windows.h>

#include <string>

#include "platform/core/Handle.hpp"
#include "tests/support/TestSupport.hpp"

namespace testing_support {

class RunningApplication {
 public:
  RunningApplication(const std::wstring& Where, const std::wstring& Name);
  ~RunningApplication();
  RunningApplication(const RunningApplication&) = delete;
  RunningApplication& operator=(const RunningApplication&) = delete;
  bool Started() const { return static_cast<bool>(FProcess); }
  bool Ended(DWORD TimeoutMs) const { return WaitForSingleObject(FProcess.get(), TimeoutMs) == WAIT_OBJECT_0; }
  // Its exit status once it has ended (STILL_ACTIVE before).
  DWORD ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(FProcess.get(), &code);
    return code;
  }

 private:
  std::wstring FPath;
  platform::UniqueKernelHandle FProcess;
};

}  // namespace testing_support
