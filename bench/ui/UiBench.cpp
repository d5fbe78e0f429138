// Costs of the framework's windows under Wine (run with a display):
//  - a control whose paint copies a 734 x 461 32-bit buffer to its window (median of 500
//    repaints), against a bare window class whose paint handler does the same copy;
//  - creating, laying out and showing a form of 40 controls and painting it once (median of
//    30), against creating and showing 40 bare child windows.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/Timing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/ui/CustomControl.hpp"
#include "platform/ui/Form.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Panel.hpp"

using namespace platform;
using bench::Clock;

namespace {

double Micro(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }
using bench::Median;

class TBufferedView : public TCustomControl {
 public:
  // Each pixel is fully opaque, with one channel rising from left to right and another from top to
  // bottom. The integer division rounds down: x = 367 and y = 230 both give 127, so that pixel is
  // 0xFF7F007F.
  explicit TBufferedView(TComponent* AOwner) : TCustomControl(AOwner), Buffer(734, 461) {
    SetControlStyle(GetControlStyle() + TControlStyleFlag::csOpaque);
    for (int y = 0; y < 461; ++y) {
      auto* row = static_cast<std::uint32_t*>(Buffer.GetScanLine(y));
      for (int x = 0; x < 734; ++x) row[x] = 0xFF000000u | (x * 255 / 734) << 16 | (y * 255 / 461);
    }
  }
  TBitmap Buffer;

 protected:
  void Paint() override { GetCanvas().Draw(0, 0, Buffer); }
};

// Empties the thread's message queue and returns without waiting once nothing is left.
void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

void BufferCopy() {
  TForm form(nullptr);
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(0, 0, 734, 461);
  auto* view = new TBufferedView(&form);
  view->SetAlign(TAlign::alClient);
  view->SetParent(&form);
  form.Show();
  // Handles what showing the form has queued, so that it doesn't land in the first samples.
  Pump();
  std::vector<double> paint, bare;
  for (int i = 0; i < 500; ++i) {
    const auto t0 = Clock::now();
    // No messages are pumped inside the timed span, so a sample holds only what Repaint does
    // before it returns.
    view->Repaint();
    paint.push_back(Micro(Clock::now() - t0));
  }
  // The same copy from a bare window's own paint handler.
  static HDC source = view->Buffer.GetCanvas().GetHandle();
  WNDCLASSW wc{};
  // Only a lambda without captures converts to a window procedure pointer; source is static so
  // that it can be used here uncaptured. Its bitmap belongs to view, so the form has to outlive
  // this window.
  wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    // Reports the background as erased, which leaves the copy as the only drawing.
    if (m == WM_ERASEBKGND) return 1;
    if (m != WM_PAINT) return ::DefWindowProcW(w, m, wp, lp);
    PAINTSTRUCT ps;
    // BeginPaint validates the window. Without it WM_PAINT would keep coming and Pump would not
    // return.
    HDC dc = ::BeginPaint(w, &ps);
    ::BitBlt(dc, 0, 0, 734, 461, source, 0, 0, SRCCOPY);
    ::EndPaint(w, &ps);
    return 0;
  };
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BarePaint";
  ::RegisterClassW(&wc);
  HWND h = ::CreateWindowExW(0, L"BarePaint", L"", WS_POPUP | WS_VISIBLE, 0, 0, 734, 461, nullptr, nullptr,
                             wc.hInstance, nullptr);
  Pump();
  for (int i = 0; i < 500; ++i) {
    // UpdateWindow sends WM_PAINT straight to the procedure, but only if some area is invalid, so
    // each round invalidates first.
    const auto t0 = Clock::now();
    ::InvalidateRect(h, nullptr, FALSE);
    ::UpdateWindow(h);
    bare.push_back(Micro(Clock::now() - t0));
  }
  ::DestroyWindow(h);
  // An even count averages the two middle samples, here the 250th and 251st in order. A ratio of
  // 1.50 means the framework's paint took half as long again.
  const double p = Median(paint), b = Median(bare);
  std::printf("paint copying a 734x461 32-bit buffer: median %.1f us; a bare window painting the same copy %.1f us; ratio %.2f\n", p, b, p / b);
}

void FortyControls() {
  std::vector<double> form, bare;
  for (int run = 0; run < 30; ++run) {
    // The clock is read again only after the inner block closes, so the form's destruction is part
    // of the sample.
    const auto t0 = Clock::now();
    {
      TForm f(nullptr);
      f.SetBorderStyle(TFormBorderStyle::bsSingle);
      f.SetClientWidth(734);
      f.SetClientHeight(461);
      // 10 aligned panels with 3 labels each: 40 controls.
      for (int p = 0; p < 10; ++p) {
        auto* panel = new TPanel(&f);
        panel->SetHeight(40);
        panel->SetAlign(TAlign::alTop);
        panel->SetAlignWithMargins(true);
        panel->SetParent(&f);
        for (int l = 0; l < 3; ++l) {
          auto* label = new TLabel(&f);
          label->SetCaption(L"Label");
          // The three labels start at 10, 130 and 250 within their panel.
          label->SetLeft(10 + 120 * l);
          label->SetTop(10);
          label->SetParent(panel);
        }
      }
      f.Show();
      f.Update();
      Pump();
    }
    form.push_back(Micro(Clock::now() - t0));
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BareBench";
  ::RegisterClassW(&wc);
  for (int run = 0; run < 30; ++run) {
    const auto t0 = Clock::now();
    // Created hidden, and shown once its children exist, as the form is.
    HWND top = ::CreateWindowExW(0, L"BareBench", L"", WS_POPUP | WS_CAPTION, 0, 0, 740, 490, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    // Rows of 10 pixels, the last starting at 390.
    for (int i = 0; i < 40; ++i)
      ::CreateWindowExW(0, L"BareBench", L"", WS_CHILD | WS_VISIBLE, 0, i * 10, 700, 10, top, nullptr, wc.hInstance,
                        nullptr);
    ::ShowWindow(top, SW_SHOW);
    ::UpdateWindow(top);
    Pump();
    ::DestroyWindow(top);
    // Read after DestroyWindow, which takes the 40 children with it, to match the freed form.
    bare.push_back(Micro(Clock::now() - t0));
  }
  const double f = Median(form), b = Median(bare);
  std::printf("form of 40 controls created, laid out, shown, painted and freed: median %.0f us; 40 bare windows %.0f us; ratio %.2f\n",
              f, b, f / b);
}

}  // namespace

int wmain() {
  Application->Initialize();
  BufferCopy();
  FortyControls();
  return 0;
}
