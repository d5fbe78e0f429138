// Popup menu costs on the screen it runs on (run it with a 1920 x 1080 screen):
// - a right click on a shown Fluent form to the menu's first complete frame (shown at its full
//   height, nothing left to paint), each click more than a second after the last screenshot,
//   so every one of them captures and blurs the screen again; against the screenshot rebuild
//   the menu would need if it enlarged the whole blurred screen (capture + FastBlur);
// - a hover highlight moving to the next item: main-thread time from the mouse message to the
//   window painted, against the first paint after a move, which takes its cut-out again.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/Timing.hpp"
#include "platform/core/Handle.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Screen.hpp"
#include "vela/blur/BlurFunctions.hpp"
#include "vela/forms/Forms.hpp"
#include "vela/popup/PopupMenu.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace {

using namespace vela;
using bench::Clock;
using bench::Median;
using bench::Ms;

// Main-thread CPU time, for work that also waits on the X server.
double ThreadCpuMs() {
  FILETIME c, e, k, u;
  ::GetThreadTimes(::GetCurrentThread(), &c, &e, &k, &u);
  auto v = [](FILETIME f) { return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  return static_cast<double>(v(k) + v(u)) / 10000.0;
}

// Handles messages until Done holds; false after TimeoutMs.
template <typename F>
bool PumpUntil(F Done, DWORD TimeoutMs = 5000) {
  const ULONGLONG end = ::GetTickCount64() + TimeoutMs;
  for (;;) {
    platform::Application->ProcessMessages();
    if (Done()) return true;
    if (::GetTickCount64() > end) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
}

bool Painted(HWND Window) { return ::IsWindowVisible(Window) && !::GetUpdateRect(Window, nullptr, FALSE); }

FXPopupItem* AddItem(FXPopupContainer& Parent, const wchar_t* Text, const wchar_t* ShortCut = L"") {
  auto* item = new FXPopupItem(&Parent);
  item->SetText(Text);
  item->SetShortCut(ShortCut);
  Parent.GetItems()->Add(item);
  return item;
}

// The menu's screenshot, made the way a menu that enlarged the whole blurred screen would.
double gCaptureMs = 0, gShrinkMs = 0;

double FullScreenshotRebuildMs() {
  const TRect desktop = platform::Screen->GetDesktopRect();
  const auto start = Clock::now();
  platform::TBitmap shot(desktop.Width(), desktop.Height());
  shot.SetPixelFormat(platform::TPixelFormat::pf24bit);
  {
    platform::WindowDC dc(nullptr);
    ::BitBlt(shot.GetCanvas().GetHandle(), 0, 0, desktop.Width(), desktop.Height(), dc.get(), desktop.Left,
             desktop.Top, SRCCOPY);
  }
  const auto captured = Clock::now();
  platform::TBitmap copy;
  copy.Assign(shot);
  const auto copied = Clock::now();
  FastBlur(shot, 8, false, 3);
  const auto done = Clock::now();
  platform::TBitmap small;
  ShrinkAndBlur(copy, 8, false, 3, small);
  gCaptureMs = Ms(captured - start);
  gShrinkMs = Ms(Clock::now() - done);
  return Ms(captured - start) + Ms(done - copied);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  platform::Application->Initialize();
  const TRect desktop = platform::Screen->GetDesktopRect();
  std::printf("Screen %d x %d\n", desktop.Width(), desktop.Height());

  FXForm form(nullptr);
  form.SetPosition(platform::TPosition::poDesigned);
  form.SetBounds(300, 200, 800, 600);
  auto* menu = new FXPopupMenu(&form);
  AddItem(*menu, L"Open", L"Ctrl+O");
  AddItem(*menu, L"Save", L"Ctrl+S");
  AddItem(*menu, L"-");
  FXPopupItem* recent = AddItem(*menu, L"Recent");
  AddItem(*recent, L"a.txt");
  AddItem(*menu, L"Print", L"Ctrl+P");
  AddItem(*menu, L"Close");
  form.SetPopupMenu(menu);
  // "instant": without the opening animation, to see what it adds.
  if (argc > 1 && std::wstring(argv[1]) == L"instant") menu->SetAnimationType(FXAnimateSelection::Instant);
  form.Show();
  PumpUntil([&] { return Painted(form.GetHandle()); });

  const int runs = 7;
  std::vector<double> clicks, clickCpu, baseline, opened, grown;
  for (int i = 0; i < runs; ++i) {
    baseline.push_back(FullScreenshotRebuildMs());
    // Past the second after which the menu takes a new screenshot.
    ::Sleep(1100);
    const HWND client = form.GetHandle();
    const auto start = Clock::now();
    const double cpu = ThreadCpuMs();
    ::PostMessageW(client, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100 + i * 10, 100));
    ::PostMessageW(client, WM_RBUTTONUP, 0, MAKELPARAM(100 + i * 10, 100));
    double openedAt = 0, grownAt = 0;
    const bool shown = PumpUntil([&] {
      if (!openedAt && menu->IsOpen()) openedAt = Ms(Clock::now() - start);
      if (!grownAt && menu->IsOpen() && !menu->GetAnimating()) grownAt = Ms(Clock::now() - start);
      return menu->IsOpen() && !menu->GetAnimating() && menu->GetForm()->GetHeight() == menu->GetNormalHeight() &&
             Painted(menu->GetForm()->GetHandle());
    });
    clicks.push_back(Ms(Clock::now() - start));
    opened.push_back(openedAt);
    grown.push_back(grownAt);
    clickCpu.push_back(ThreadCpuMs() - cpu);
    if (!shown) std::printf("run %d: the menu did not open within 5 s\n", i);
    menu->CloseMenu(false);
    PumpUntil([&] { return Painted(client); }, 500);
  }
  const double click = Median(clicks), full = Median(baseline);
  std::printf(
      "Right click to the menu's first complete frame (new screenshot each time): median %.1f ms "
      "(main-thread CPU %.1f ms); goal <= 100 ms\n",
      click, Median(clickCpu));
  std::printf("  the window shown after %.1f ms, its opening animation ended after %.1f ms (medians)\n", Median(opened),
              Median(grown));
  std::printf("  of which (last run): screen capture %.1f ms, shrink and blur %.1f ms\n", gCaptureMs, gShrinkMs);
  std::printf("  baseline, the full-size screenshot rebuild alone (capture + FastBlur 1920x1080): median %.1f ms; "
              "ratio %.2f\n",
              full, click / full);

  // Hover: from one item to the next and back, on an open menu.
  menu->PopupAtPoint({400, 300});
  PumpUntil([&] { return !menu->GetAnimating() && Painted(menu->GetForm()->GetHandle()); });
  const HWND popup = menu->GetForm()->GetHandle();
  auto hoverTo = [&](int index) {
    const TRect& b = menu->GetMenuItem(index)->GetBounds();
    const auto start = Clock::now();
    ::PostMessageW(popup, WM_MOUSEMOVE, 0, MAKELPARAM((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
    PumpUntil([&] { return menu->GetHoverIndex() == index && Painted(popup); });
    return Ms(Clock::now() - start);
  };
  std::vector<double> hovers, moved;
  for (int i = 0; i < 40; ++i) hovers.push_back(hoverTo(i % 2));
  for (int i = 0; i < 10; ++i) {
    // A move takes the cut-out again on the next paint.
    menu->GetForm()->SetLeft(menu->GetForm()->GetLeft() + (i % 2 ? -7 : 7));
    menu->GetGlassBlur()->Invalidate();
    moved.push_back(hoverTo(i % 2 ? 0 : 1));
  }
  const double hover = Median(hovers), move = Median(moved);
  std::printf("Hover highlight to the next item, main thread to the window painted: median %.2f ms, worst %.2f ms "
              "(40 moves); goal <= 16 ms\n",
              hover, *std::max_element(hovers.begin(), hovers.end()));
  std::printf("  baseline, the same after a move (cut-out taken again): median %.2f ms; ratio %.2f\n", move,
              hover / move);
  menu->CloseMenu(true);
  return 0;
}
