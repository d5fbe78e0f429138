#include "tests/support/GuiSupport.hpp"

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/ui/Application.hpp"

namespace testing_support {

// The Unix program is started through Wine's start.exe and waited for, so that its work is
// done (xdotool's input sent, import's file written) when this returns.
void RunUnixProgram(const std::wstring& Program, const std::wstring& Arguments) {
  std::wstring cmd = L"C:\\windows\\system32\\start.exe /wait /unix " + Program + L" " + Arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      << "cannot start " << platform::ToUtf8(Program);
  ::CloseHandle(pi.hThread);
  // Messages keep flowing while it runs: a pointer move may wait for this process's windows.
  const ULONGLONG end = ::GetTickCount64() + 10000;
  while (::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 20, QS_ALLINPUT) != WAIT_OBJECT_0) {
    platform::Application->ProcessMessages();
    if (::GetTickCount64() > end) {
      ADD_FAILURE() << platform::ToUtf8(Program) << " did not end within 10 s";
      break;
    }
  }
  ::CloseHandle(pi.hProcess);
}

bool PumpUntil(const std::function<bool()>& Done, const std::string& What, DWORD TimeoutMs) {
  const ULONGLONG end = ::GetTickCount64() + TimeoutMs;
  for (;;) {
    platform::Application->ProcessMessages();
    if (Done()) return true;
    const ULONGLONG now = ::GetTickCount64();
    if (now > end) {
      ADD_FAILURE() << "timed out after " << TimeoutMs << " ms waiting for " << What;
      return false;
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

void PumpFor(DWORD Ms) {
  const ULONGLONG end = ::GetTickCount64() + Ms;
  while (::GetTickCount64() < end) {
    platform::Application->ProcessMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

bool HaveDisplay() { return ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) != 0; }

void XdoPointer(int X, int Y, bool Click) {
  RunUnixProgram(L"/usr/bin/xdotool",
                 L"mousemove " + std::to_wstring(X) + L" " + std::to_wstring(Y) + (Click ? L" click 1" : L""));
}

void XdoKey(const std::string& Key) {
  RunUnixProgram(L"/usr/bin/xdotool", L"key " + std::wstring(Key.begin(), Key.end()));
}

}  // namespace testing_support
