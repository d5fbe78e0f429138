// The classic progress bar's glow under Wine. Run by run_progress_bench.sh, which measures
// the CPU of this program, the Wine server and Xvfb while one of these modes runs:
//   bare      a bare window repainting 200 x 20 pixels on a 1 ms timer (the baseline);
//   glow      a 425 x 20 bar with the wizard's settings, glowing, on a shown form;
//   inactive  the same bar while another program's window is in the foreground;
//   idle      a shown form with nothing animating, another program's window in the foreground.
//   frame     (no CPU run) the time of one glow repaint.
// Usage: progress_bench.exe MODE SECONDS
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "lumo/components/CProgress.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Form.hpp"
#include "platform/ui/HintWindow.hpp"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

void PumpFor(double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::clamp<long long>(left, 0, 50)), QS_ALLINPUT);
    Application->ProcessMessages();
  }
}

int BareWindow(double seconds) {
  static int frame = 0;
  WNDCLASSW wc{};
  wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    switch (m) {
      case WM_ERASEBKGND:
        return 1;
      case WM_TIMER:
        ::InvalidateRect(w, nullptr, FALSE);
        return 0;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(w, &ps);
        // A moving light column, so every frame changes pixels.
        RECT all{0, 0, 200, 20};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        RECT band{frame % 200, 0, frame % 200 + 20, 20};
        ::FillRect(dc, &band, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        ::EndPaint(w, &ps);
        ++frame;
        return 0;
      }
      default:
        return ::DefWindowProcW(w, m, wp, lp);
    }
  };
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BareGlow";
  ::RegisterClassW(&wc);
  HWND h = ::CreateWindowExW(0, L"BareGlow", L"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 20, nullptr, nullptr,
                             wc.hInstance, nullptr);
  ::SetTimer(h, 1, 1, nullptr);
  PumpFor(seconds);
  std::printf("bare window: %d frames in %.0f s\n", frame, seconds);
  ::DestroyWindow(h);
  return 0;
}

// The progress page's bar: the wizard's settings, full, so the glow runs over the whole bar.
lumo::CProgress* WizardBar(TForm& form) {
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(100, 100, 465, 60);
  form.SetColor(0xF3F3F3);
  auto* bar = new lumo::CProgress(&form);
  bar->SetBounds(20, 20, 425, 20);
  bar->SetTrueTransparency(true);
  bar->SetAccentColor(lumo::CAccentColor::acAccentAdjust);
  bar->SetPresets(lumo::CProgressPreset::cprNone);
  bar->GetTextOverlay()->SetEnabled(false);
  bar->GetProgressbarOptions()->SetBorderRadius(8);
  bar->GetColors()->SetFormSyncedColor(true);
  lumo::CProgressAnimate* glow = bar->GetAnimateProgress();
  glow->SetAnimationSelector(lumo::CProgressAnimTypes::atyFade);
  glow->SetFadeSizing(100);
  glow->SetAnimateIncSpeed(2);
  glow->SetTimerAnimateSpeed(1);
  glow->SetEnable(true);
  bar->GetAnimations()->SetAnimations(true);
  bar->GetAnimations()->SetInterval(1);
  bar->GetAnimations()->SetStep(1);
  bar->SetMin(0);
  bar->SetMax(100);
  bar->SetParent(&form);
  bar->SetValue(100, true);
  return bar;
}

// Starts this program again in foreground mode, whose window takes the foreground, and
// waits until this application is no longer active; false when it stays active.
bool GiveAwayForeground(double seconds) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring cmd = L"\"" + std::wstring(self) + L"\" foreground " + std::to_wstring(seconds + 2);
  if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (IsApplicationActive() && Clock::now() < until) PumpFor(0.05);
  if (IsApplicationActive()) std::printf("could not make the application inactive\n");
  return !IsApplicationActive();
}

int Glow(double seconds, bool inactive) {
  TForm form(nullptr);
  lumo::CProgress* bar = WizardBar(form);
  form.Show();
  PumpFor(0.3);
  if (inactive && !GiveAwayForeground(seconds)) return 3;
  const std::uint64_t before = bar->GetGlowFrames();
  PumpFor(seconds);
  std::printf("%s bar: %llu glow frames in %.0f s\n", inactive ? "inactive" : "glowing",
              static_cast<unsigned long long>(bar->GetGlowFrames() - before), seconds);
  return 0;
}

// The window another program puts in the foreground for the inactive run.
int Foreground(double seconds) {
  TForm form(nullptr);
  form.SetBounds(600, 100, 200, 100);
  form.Show();
  ::SetForegroundWindow(form.GetHandle());
  PumpFor(seconds);
  return 0;
}

// The inactive run's company without the bar: a shown form and the foreground program.
int Idle(double seconds) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 465, 60);
  form.Show();
  PumpFor(0.3);
  if (!GiveAwayForeground(seconds)) return 3;
  PumpFor(seconds);
  return 0;
}

int Frame() {
  TForm form(nullptr);
  lumo::CProgress* bar = WizardBar(form);
  form.Show();
  PumpFor(0.3);
  std::vector<double> ms;
  for (int i = 0; i < 1000; ++i) {
    const auto t0 = Clock::now();
    bar->RepaintNow();
    ::GdiFlush();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (i % 50 == 0) Application->ProcessMessages();
  }
  std::sort(ms.begin(), ms.end());
  std::printf("one glow repaint of the 425 x 20 bar: median %.3f ms, 90th percentile %.3f ms\n", ms[ms.size() / 2],
              ms[ms.size() * 9 / 10]);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Application->Initialize();
  const std::wstring mode = argc > 1 ? argv[1] : L"frame";
  const double seconds = argc > 2 ? std::wcstod(argv[2], nullptr) : 10;
  if (mode == L"bare") return BareWindow(seconds);
  if (mode == L"glow") return Glow(seconds, false);
  if (mode == L"inactive") return Glow(seconds, true);
  if (mode == L"foreground") return Foreground(seconds);
  if (mode == L"idle") return Idle(seconds);
  return Frame();
}
