// Fluent control costs: one render of a 140 x 35 button with icon and text (against the
// same button with text only), the main-thread time of a full hover cross-fade (against 10
// plain renders), and FXDialog.Execute from the call to the first painted frame (against
// MessageBoxW to its first paint, in the same run). Run under Wine with a display.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/support/Timing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Form.hpp"
#include "vela/controls/Button.hpp"
#include "vela/forms/Dialogs.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace {

using namespace vela;
using bench::Clock;
using bench::Median;
using bench::MedianMs;
using bench::Ms;

// Main-thread time spent handling messages and hand-overs until Done, waiting excluded.
double BusyUntil(const std::function<bool()>& Done) {
  double busy = 0;
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (!Done() && Clock::now() < end) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    const auto a = Clock::now();
    platform::Application->ProcessMessages();
    busy += Ms(Clock::now() - a);
  }
  return busy;
}

// The first paint after Start ends the window it painted (its top level). A paint is over
// when the next message is taken from the queue; a null message posted with it makes sure
// there is one.
Clock::time_point gStart, gFirstPaint;
bool gPainting = false, gPainted = false;
HWND gPaintedWindow = nullptr;

LRESULT CALLBACK OnGetMessage(int Code, WPARAM Remove, LPARAM LParam) {
  const auto* msg = reinterpret_cast<const MSG*>(LParam);
  if (Code == HC_ACTION && Remove == PM_REMOVE && !gPainted) {
    if (gPainting) {
      gPainted = true;
      gFirstPaint = Clock::now();
      ::PostMessageW(::GetAncestor(gPaintedWindow, GA_ROOT), WM_CLOSE, 0, 0);
    } else if (msg->message == WM_PAINT) {
      gPainting = true;
      gPaintedWindow = msg->hwnd;
      ::PostMessageW(msg->hwnd, WM_NULL, 0, 0);
    }
  }
  return ::CallNextHookEx(nullptr, Code, Remove, LParam);
}

double ToFirstPaintMs(const std::function<void()>& Show) {
  gPainted = gPainting = false;
  gStart = Clock::now();
  Show();
  return gPainted ? Ms(gFirstPaint - gStart) : -1;
}

}  // namespace

int wmain() {
  platform::Application->Initialize();
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);

  platform::TForm form(nullptr);
  form.SetBounds(100, 100, 400, 200);
  auto* withIcon = new FXButton(&form);
  withIcon->SetParent(&form);
  withIcon->SetText(L"Uninstall");
  withIcon->GetImage()->SetIconType(FXIconType::SegoeIcon);
  withIcon->GetImage()->SetSelectSegoe(L"\uE74D");
  withIcon->GetImage()->SetEnabled(true);
  withIcon->SetImageLayout(FXDrawLayout::Left);  // re-lays out with the icon
  auto* textOnly = new FXButton(&form);
  textOnly->SetParent(&form);
  textOnly->SetTop(50);
  textOnly->SetText(L"Uninstall");
  const double iconMs = MedianMs(1001, [&] { withIcon->Invalidate(); });
  const double textMs = MedianMs(1001, [&] { textOnly->Invalidate(); });
  std::printf("Render of a 140x35 button with icon and text: median %.3f ms (goal 0.3 ms: %.2fx); text only %.3f ms; "
              "ratio %.2f\n",
              iconMs, iconMs / 0.3, textMs, iconMs / textMs);

  form.Show();
  BusyUntil([] { return false; });
  std::vector<double> fades, plain;
  for (int i = 0; i < 21; ++i) {
    withIcon->SetState(i % 2 ? FXControlState::None : FXControlState::Hover);
    fades.push_back(BusyUntil([&] { return !withIcon->GetAnimationRunning(); }));
    const auto a = Clock::now();
    for (int k = 0; k < 10; ++k) withIcon->Invalidate();
    plain.push_back(Ms(Clock::now() - a));
  }
  const double fadeMs = Median(fades), plainMs = Median(plain);
  std::printf("Hover cross-fade, 10 steps: main-thread %.3f ms; 10 plain renders %.3f ms; ratio %.2f\n", fadeMs,
              plainMs, fadeMs / plainMs);
  form.Hide();

  HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, OnGetMessage, nullptr, ::GetCurrentThreadId());
  std::vector<double> dialogs, boxes;
  for (int i = 0; i < 31; ++i) {
    dialogs.push_back(ToFirstPaintMs([] {
      FXDialog dialog;
      dialog.SetTitle(L"Error");
      dialog.SetText(L"The uninstaller cannot start as there is no install report file avalabile");
      dialog.Execute();
    }));
    boxes.push_back(ToFirstPaintMs([] {
      ::MessageBoxW(nullptr, L"The uninstaller cannot start as there is no install report file avalabile", L"Error",
                    MB_OK);
    }));
  }
  ::UnhookWindowsHookEx(hook);
  const double dialogMs = Median(dialogs), boxMs = Median(boxes);
  std::printf("To the first painted frame: FXDialog.Execute %.2f ms; MessageBoxW %.2f ms; ratio %.2f (goal 1.5)\n",
              dialogMs, boxMs, dialogMs / boxMs);
  ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
  return 0;
}
