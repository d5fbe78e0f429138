#include "tests/support/GuiSupport.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/ui/Application.hpp"
#include "tests/support/TestSupport.hpp"

namespace testing_support {

// The Unix program is started through Wine's start.exe, which is waited for; start.exe itself
// does not wait for a Unix program, so callers wait for what the program does (a file
// written, a page shown).
void RunUnixProgram(const std::wstring& Program, const std::wstring& Arguments) {
  std::wstring cmd = L"C:\\windows\\system32\\start.exe /wait /unix " + Program + L" " + Arguments;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // Under load Wine now and then refuses a start outright; that is said, and tried twice more.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) {
      std::fprintf(stderr, "could not start %s (error %lu); trying again\n", platform::ToUtf8(Program).c_str(),
                   ::GetLastError());
      ::Sleep(200);
    }
    started = ::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  }
  ASSERT_TRUE(started) << "cannot start " << platform::ToUtf8(Program);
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

platform::TColor ScreenPixel(int X, int Y) {
  platform::TBitmap pixel(1, 1);
  const platform::WindowDC screen(nullptr);
  ::BitBlt(pixel.GetCanvas().GetHandle(), 0, 0, 1, 1, screen.get(), X, Y, SRCCOPY);
  return pixel.GetCanvas().GetPixel(0, 0);
}

Compositor::Compositor() {
  const TempFolder folder(L"compositor");
  const std::wstring pidFile = folder / L"pid";
  RunUnixProgram(L"/bin/sh", L"-c \"xcompmgr >/dev/null 2>&1 & echo $! >'" + UnixPath(pidFile) + L"'\"");
  std::string pid;
  if (!PollUntil([&] { return (pid = ReadTextFile(pidFile)).find('\n') != std::string::npos; }, "xcompmgr's start", 5000))
    return;
  FPid = platform::FromUtf8(pid.substr(0, pid.find('\n')));
  // It takes the windows over a moment after it starts.
  PumpFor(500);
}

Compositor::~Compositor() {
  if (!FPid.empty()) RunUnixProgram(L"/bin/kill", FPid);
  PumpFor(300);
}

bool HaveDisplay() { return ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) != 0; }

void XdoPointer(int X, int Y, bool Click) {
  RunUnixProgram(L"/usr/bin/xdotool",
                 L"mousemove " + std::to_wstring(X) + L" " + std::to_wstring(Y) + (Click ? L" click 1" : L""));
}

void XdoKey(const std::string& Key) {
  RunUnixProgram(L"/usr/bin/xdotool", L"key " + std::wstring(Key.begin(), Key.end()));
}

namespace {
// What the watched window received, seen by a message hook of the main thread: messages are
// counted before any handler runs, whoever handles them.
struct TSeen {
  HWND Window = nullptr;
  int Moves = 0, Ups = 0, RightUps = 0;
};
TSeen Seen;

LRESULT CALLBACK OnGetMessage(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* msg = reinterpret_cast<const MSG*>(LParam);
  if (Code == HC_ACTION && WParam == PM_REMOVE && msg->hwnd == Seen.Window) {
    if (msg->message == WM_MOUSEMOVE) ++Seen.Moves;
    if (msg->message == WM_LBUTTONUP) ++Seen.Ups;
    if (msg->message == WM_RBUTTONUP) ++Seen.RightUps;
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

class TMessageWatch {
 public:
  explicit TMessageWatch(HWND Window) : FHook(SetWindowsHookExW(WH_GETMESSAGE, OnGetMessage, nullptr, GetCurrentThreadId())) {
    Seen = TSeen{Window};
  }
  ~TMessageWatch() {
    if (FHook) UnhookWindowsHookEx(FHook);
    Seen = TSeen{};
  }
  TMessageWatch(const TMessageWatch&) = delete;
  TMessageWatch& operator=(const TMessageWatch&) = delete;

 private:
  HHOOK FHook;
};

std::string Where(POINT P) {
  POINT cursor{};
  GetCursorPos(&cursor);
  char text[160];
  std::snprintf(text, sizeof text, " (point %ld,%ld; pointer at %ld,%ld over window %p; foreground %p)", P.x, P.y,
                cursor.x, cursor.y, static_cast<void*>(WindowFromPoint(cursor)),
                static_cast<void*>(GetForegroundWindow()));
  return text;
}

testing::AssertionResult MoveWatched(HWND Window, POINT Point) {
  // The system must place the window at the point before the X server can.
  testing::AssertionResult placed =
      PumpUntil([&] { return IsWindowVisible(Window) && WindowFromPoint(Point) == Window; }, "the window at the point");
  if (!placed) return placed << Where(Point);
  const ULONGLONG deadline = GetTickCount64() + kWaitMs;
  for (int moves = 0; Seen.Moves == 0 && GetTickCount64() < deadline; ++moves) {
    // Said in the output, so that runs show how often a window is not yet taking input.
    if (moves > 0) std::fprintf(stderr, "the window has not seen the pointer yet; moving it again%s\n", Where(Point).c_str());
    XdoPointer(Point.x + 1, Point.y + 1, false);
    XdoPointer(Point.x, Point.y, false);
    (void)PumpUntil([] { return Seen.Moves > 0; }, "", 1000);
  }
  if (Seen.Moves == 0) return testing::AssertionFailure() << "the pointer's arrival never reached the window" << Where(Point);
  return testing::AssertionSuccess();
}
}  // namespace

testing::AssertionResult MovePointerTo(HWND Window, POINT Point) {
  TMessageWatch watch(Window);
  return MoveWatched(Window, Point);
}

testing::AssertionResult ClickAt(HWND Window, POINT Point, int Button) {
  TMessageWatch watch(Window);
  testing::AssertionResult moved = MoveWatched(Window, Point);
  if (!moved) return moved;
  RunUnixProgram(L"/usr/bin/xdotool", L"mousemove " + std::to_wstring(Point.x) + L" " + std::to_wstring(Point.y) +
                                           L" click " + std::to_wstring(Button));
  testing::AssertionResult clicked =
      PumpUntil([Button] { return (Button == 3 ? Seen.RightUps : Seen.Ups) > 0; }, "the click at the window");
  if (!clicked) clicked << Where(Point);
  return clicked;
}

std::unique_ptr<platform::TBitmap> PaintedBitmap(platform::TWinControl& Control) {
  auto b = std::make_unique<platform::TBitmap>(Control.GetWidth(), Control.GetHeight());
  Control.PaintTo(b->GetCanvas().GetHandle());
  return b;
}

platform::TColor PaintedPixel(platform::TWinControl& Control, int X, int Y) {
  return PaintedBitmap(Control)->GetCanvas().GetPixel(X, Y);
}

int CountPixels(platform::TCanvas& Canvas, const platform::TRect& R, platform::TColor Color) {
  int n = 0;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) n += Canvas.GetPixel(x, y) == Color;
  return n;
}

bool AnyPixel(platform::TCanvas& Canvas, const platform::TRect& R, platform::TColor Color) {
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if (Canvas.GetPixel(x, y) == Color) return true;
  return false;
}

void PostClick(HWND Window, int X, int Y) {
  ::PostMessageW(Window, WM_MOUSEMOVE, 0, MAKELPARAM(X, Y));
  ::PostMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
  ::PostMessageW(Window, WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
}

}  // namespace testing_support
