// The real uninstaller started without a console and without a report: it shows the Fluent
// dialog with the error and one "OK" button, and a real click on it ends the run with the
// status of a refused start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Handle.hpp"
#include "platform/runtime/Timer.hpp"
#include "tests/support/GuiSupport.hpp"
#include "tests/support/TestSupport.hpp"
#include "vela/forms/Dialogs.hpp"

using namespace testing_support;

namespace {

struct ChildWindow {
  HWND Handle;
  std::wstring Text;
};

// The visible top-level window of a process, or null.
HWND WindowOf(DWORD ProcessId) {
  struct Search {
    DWORD Pid;
    HWND Found = nullptr;
  } search{ProcessId};
  ::EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD pid = 0;
        ::GetWindowThreadProcessId(w, &pid);
        if (pid != s->Pid || !::IsWindowVisible(w)) return TRUE;
        s->Found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// The visible child windows that carry a text.
std::vector<ChildWindow> CaptionedChildren(HWND Window) {
  std::vector<ChildWindow> children;
  ::EnumChildWindows(
      Window,
      [](HWND w, LPARAM p) -> BOOL {
        wchar_t text[256] = {};
        ::GetWindowTextW(w, text, 256);
        if (::IsWindowVisible(w) && text[0]) reinterpret_cast<std::vector<ChildWindow>*>(p)->push_back({w, text});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

// The size of the dialog this process builds for the same message.
SIZE DialogSizeFor(const std::wstring& Title, const std::wstring& Text) {
  vela::FXDialog dialog;
  dialog.SetTitle(Title);
  dialog.SetText(Text);
  SIZE size{};
  platform::TTimer watch(nullptr);
  watch.SetInterval(20);
  watch.OnTimer = [&](platform::TObject*) {
    if (!dialog.Form || !dialog.Form->GetVisible()) return;
    size = SIZE{dialog.Form->GetWidth(), dialog.Form->GetHeight()};
    dialog.Form->SetModalResult(platform::mrOk);
  };
  dialog.Execute();
  return size;
}

TEST(WindowedStartUp, MissingReportShowsTheFluentDialogAndEndsWithStatusTwo) {
  if (!HaveDisplay()) GTEST_SKIP() << "no X display";
  TempFolder empty(L"windowed");
  std::wstring cmd = L"\"" + BuiltUninstaller() + L"\" " + ReportSwitch(empty / L"missing.ini");
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, empty.Path().c_str(), &si, &pi));
  platform::UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
  platform::ScopeExit kill([&] {
    if (::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) ::TerminateProcess(process.get(), 99);
  });

  HWND dialog = nullptr;
  std::vector<ChildWindow> captioned;
  ASSERT_TRUE(PumpUntil(
      [&] {
        dialog = WindowOf(pi.dwProcessId);
        if (dialog) captioned = CaptionedChildren(dialog);
        return dialog && !captioned.empty();
      },
      "the uninstaller's dialog", 30000));
  ASSERT_EQ(captioned.size(), 1u);
  EXPECT_EQ(captioned[0].Text, L"OK");
  // The title names the window, as the taskbar and Alt+Tab show it.
  wchar_t title[64] = {L'?'};
  ::GetWindowTextW(dialog, title, 64);
  EXPECT_EQ(std::wstring(title), L"Error");

  // The same message built here gives a window of the same size: the text is the error's.
  RECT shown;
  ::GetWindowRect(dialog, &shown);
  const SIZE expected = DialogSizeFor(L"Error", L"The install report " + (empty / L"missing.ini") + L" cannot be read");
  EXPECT_EQ(shown.right - shown.left, expected.cx);
  EXPECT_EQ(shown.bottom - shown.top, expected.cy);

  RECT ok;
  ::GetWindowRect(captioned[0].Handle, &ok);
  const int x = (ok.left + ok.right) / 2, y = (ok.top + ok.bottom) / 2;
  XdoPointer(x, y, false);
  PumpFor(100);
  DWORD status = STILL_ACTIVE;
  for (int attempt = 0; attempt < 3 && status == STILL_ACTIVE; ++attempt) {
    XdoPointer(x, y);  // a fresh window may miss the first click
    if (::WaitForSingleObject(process.get(), 5000) == WAIT_OBJECT_0) ::GetExitCodeProcess(process.get(), &status);
  }
  EXPECT_EQ(status, 2u) << "the uninstaller did not end with status 2 after OK";
}

}  // namespace
