// Fluent frame costs: one PaintBuffer of a 140 x 35 transparent control over three
// overlapping siblings (against the same control alone and opaque), one theme switch across
// a form of 40 Fluent controls, and the CPU an idle shown form uses over 10 s.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/Application.hpp"
#include "vela/Controls.hpp"
#include "vela/Forms.hpp"
#include "vela/GDIColor.hpp"
#include "vela/Graphics.hpp"
#include "vela/ThemeManager.hpp"
#include "vela/VarHelpers.hpp"

namespace {

using namespace vela;

// Renders like a button: background, a layered rounded body, a caption.
class Tile : public FXWindowsControl, public FXControl {
 public:
  Tile(platform::TWinControl* parent, TRect bounds) : FXWindowsControl(parent) {
    SetBoundsRect(bounds);
    SetParent(parent);
  }
  void Render() { Invalidate(); }
  bool IsContainer() override { return false; }
  void UpdateTheme(bool) override {
    SetColor(GetParentBackgroundColor(ThemeManager->SystemColor->GetBackGround()));
    Invalidate();
  }
  TColor Background() override { return GetColor(); }

 protected:
  void PaintBuffer() override {
    DrawBackground();
    auto brush = MakeGDIBrush(MakeGDIColor(ThemeManager->GetAccentColor(), 200));
    RoundRectLayered(GetBufferCanvas(), MakeRoundedRect(TRect{2, 2, GetWidth() - 2, GetHeight() - 2}, 8), brush.get(),
                     nullptr);
    GetBufferCanvas().GetBrush().SetStyle(platform::TBrushStyle::bsClear);
    DrawTextRect(GetBufferCanvas(), TRect{0, 0, GetWidth(), GetHeight()}, L"Uninstall",
                 {FXTextFlag::Center, FXTextFlag::VerticalCenter}, 0);
  }
};

template <typename F>
double MedianMs(int runs, F f) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto a = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

double CpuSeconds() {
  FILETIME c, e, k, u;
  ::GetProcessTimes(::GetCurrentProcess(), &c, &e, &k, &u);
  auto s = [](FILETIME f) { return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32 | f.dwLowDateTime) / 1e7; };
  return s(k) + s(u);
}

}  // namespace

int wmain() {
  platform::Application->Initialize();
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);

  FXForm overlapped(nullptr);
  overlapped.SetBounds(0, 0, 400, 300);
  for (TRect r : {TRect{0, 0, 120, 40}, TRect{60, 10, 180, 50}, TRect{100, 0, 220, 30}}) new Tile(&overlapped, r);
  auto* over = new Tile(&overlapped, TRect{40, 5, 180, 40});
  FXForm alone(nullptr);
  auto* single = new Tile(&alone, TRect{40, 5, 180, 40});
  single->SetTransparent(false);
  const double overMs = MedianMs(501, [&] { over->Render(); });
  const double aloneMs = MedianMs(501, [&] { single->Render(); });
  std::printf("PaintBuffer 140x35 over three siblings: median %.3f ms; opaque alone %.3f ms; ratio %.2f\n", overMs,
              aloneMs, overMs / aloneMs);

  FXForm big(nullptr);
  big.SetBounds(0, 0, 800, 600);
  for (int i = 0; i < 40; ++i) new Tile(&big, TRect{(i % 5) * 150, (i / 5) * 40, (i % 5) * 150 + 140, (i / 5) * 40 + 35});
  bool dark = false;
  const double switchMs = MedianMs(21, [&] {
    dark = !dark;
    ThemeManager->SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
  });
  const double oneMs = MedianMs(21, [&] { big.UpdateTheme(true); });
  std::printf("Theme switch, form of 40 controls (hidden, no fade): median %.2f ms; same form re-rendered without a switch %.2f ms\n",
              switchMs, oneMs);

  ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
  big.Show();
  for (int i = 0; i < 50; ++i) platform::Application->ProcessMessages(), ::Sleep(10);
  const double cpu0 = CpuSeconds();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) platform::Application->HandleMessage();
  const double cpu = CpuSeconds() - cpu0;
  std::printf("Idle shown form of 40 controls, 10 s (theme poll included): CPU %.3f s = %.2f %% of one core\n", cpu,
              cpu / 10 * 100);
  return 0;
}
