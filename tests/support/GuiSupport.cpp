#include "tests/support/GuiSupport.hpp"

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/ui/Application.hpp"

namespace testing_support {

// The Unix program is started through Wine's start.exe, which is waited for; start.exe itself
// does not wait for a Unix program, so callers wait for what the program does (a file
// written, a page shown).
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


bool HaveDisplay() { return ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) != 0; }

void XdoPointer(int X, int Y, bool Click) {
  RunUnixProgram(L"/usr/bin/xdotool",
                 L"mousemove " + std::to_wstring(X) + L" " + std::to_wstring(Y) + (Click ? L" click 1" : L""));
}

void XdoKey(const std::string& Key) {
  RunUnixProgram(L"/usr/bin/xdotool", L"key " + std::wstring(Key.begin(), Key.end()));
}

}  // namespace testing_support
