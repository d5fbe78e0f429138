#include "tests/support/GuiSupport.hpp"

#include <gtest/gtest.h>

#include "platform/ui/Application.hpp"

namespace testing_support {

namespace {

// xdotool is started through Wine's start.exe and waited for, so that its input has been
// sent when this returns.
void RunXdotool(const std::wstring& Arguments) {
  std::wstring cmd = L"C:\\windows\\system32\\start.exe /wait /unix /usr/bin/xdotool " + Arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      << "cannot start xdotool";
  ::CloseHandle(pi.hThread);
  // Messages keep flowing while it runs: a pointer move may wait for this process's windows.
  const ULONGLONG end = ::GetTickCount64() + 10000;
  while (::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 20, QS_ALLINPUT) != WAIT_OBJECT_0) {
    platform::Application->ProcessMessages();
    if (::GetTickCount64() > end) {
      ADD_FAILURE() << "xdotool did not end within 10 s";
      break;
    }
  }
  ::CloseHandle(pi.hProcess);
}

}  // namespace

bool HaveDisplay() { return ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) != 0; }

void XdoPointer(int X, int Y, bool Click) {
  RunXdotool(L"mousemove " + std::to_wstring(X) + L" " + std::to_wstring(Y) + (Click ? L" click 1" : L""));
}

void XdoKey(const std::string& Key) { RunXdotool(L"key " + std::wstring(Key.begin(), Key.end())); }

}  // namespace testing_support
