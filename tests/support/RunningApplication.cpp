/*
 * Copies the test window program to the wanted folder and name, starts it and keeps its process
 * handle until the destructor ends it.
 */
#include "tests/support/RunningApplication.hpp"

#include "platform/system/Files.hpp"

namespace testing_support {

RunningApplication::RunningApplication(const std::wstring& Where, const std::wstring& Name)
    : FPath(Where + L"\\" + Name) {
  platform::CopyFileTo(BinPath(L"test_window.exe"), FPath);
  std::wstring command = L"\"" + FPath + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    CloseHandle(info.hThread);
    FProcess.reset(info.hProcess);
    WaitForInputIdle(FProcess.get(), 5000);
  }
}

RunningApplication::~RunningApplication() {
  if (!FProcess) return;
  // Only a process still running is terminated. The wait that follows matters because Windows
  // won't delete a running program's file.
  if (WaitForSingleObject(FProcess.get(), 0) == WAIT_TIMEOUT) TerminateProcess(FProcess.get(), 9);
  WaitForSingleObject(FProcess.get(), 5000);
}

}  // namespace testing_support
