#include "tests/support/PointerInput.hpp"

#include <cstdio>
#include <string>

#include "tests/support/TestSupport.hpp"

namespace testing_support {

namespace {
// What the watched window received, seen by a message hook of the main thread: messages are
// counted before any handler runs, whoever handles them.
struct TSeen {
  HWND Window = nullptr;
  int Moves = 0, Ups = 0;
};
TSeen Seen;

LRESULT CALLBACK OnGetMessage(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* msg = reinterpret_cast<const MSG*>(LParam);
  if (Code == HC_ACTION && WParam == PM_REMOVE && msg->hwnd == Seen.Window) {
    if (msg->message == WM_MOUSEMOVE) ++Seen.Moves;
    if (msg->message == WM_LBUTTONUP) ++Seen.Ups;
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

void Xdotool(const std::wstring& Arguments) {
  // Wine neither waits for a Unix program nor passes its status on: the messages tell.
  RunProcess(L"/usr/bin/xdotool " + Arguments);
}

std::wstring Coordinates(POINT P) { return std::to_wstring(P.x) + L" " + std::to_wstring(P.y); }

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
  while (Seen.Moves == 0 && GetTickCount64() < deadline) {
    Xdotool(L"mousemove " + Coordinates({Point.x + 1, Point.y + 1}) + L" mousemove " + Coordinates(Point));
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

testing::AssertionResult ClickAt(HWND Window, POINT Point) {
  TMessageWatch watch(Window);
  testing::AssertionResult moved = MoveWatched(Window, Point);
  if (!moved) return moved;
  Xdotool(L"click 1");
  testing::AssertionResult clicked = PumpUntil([] { return Seen.Ups > 0; }, "the click at the window");
  if (!clicked) clicked << Where(Point);
  return clicked;
}

}  // namespace testing_support
