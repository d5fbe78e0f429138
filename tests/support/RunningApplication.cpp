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
    FProcess = info.hProcess;
    WaitForInputIdle(FProcess, 5000);
  }
}

RunningApplication::~RunningApplication() {
  if (FProcess && WaitForSingleObject(FProcess, 0) == WAIT_TIMEOUT) TerminateProcess(FProcess, 9);
  if (FProcess) WaitForSingleObject(FProcess, 5000), CloseHandle(FProcess);
}

}  // namespace testing_support
