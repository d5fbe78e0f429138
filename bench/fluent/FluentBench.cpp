// Fluent frame costs: one PaintBuffer of a 140 x 35 transparent control over three
// overlapping siblings (against the same control alone and opaque), one theme switch across
// a shown form of 40 Fluent controls from the registry write to the last control re-rendered
// (against the same controls re-rendered without a switch), and the CPU an idle shown form
// uses over 10 s.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/Timing.hpp"
#include "platform/ui/Application.hpp"
#include "vela/controls/Controls.hpp"
#include "vela/forms/Forms.hpp"
#include "vela/foundation/GDIColor.hpp"
#include "vela/foundation/Graphics.hpp"
#include "vela/theme/ThemeManager.hpp"
#include "vela/foundation/LayeredDrawing.hpp"

namespace {

using namespace vela;

// Work counters of one measured switch.
int gRenders = 0, gPaints = 0;
std::chrono::steady_clock::time_point gLastRender;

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
  void Paint() override {
    ++gPaints;
    FXWindowsControl::Paint();
  }
  void PaintBuffer() override {
    ++gRenders;
    gLastRender = std::chrono::steady_clock::now();
    DrawBackground();
    auto brush = MakeGDIBrush(MakeGDIColor(ThemeManager->GetAccentColor(), 200));
    RoundRectLayered(GetBufferCanvas(), MakeRoundedRect(TRect{2, 2, GetWidth() - 2, GetHeight() - 2}, 8), brush.get(),
                     nullptr);
    GetBufferCanvas().GetBrush().SetStyle(platform::TBrushStyle::bsClear);
    DrawTextRect(GetBufferCanvas(), TRect{0, 0, GetWidth(), GetHeight()}, L"Uninstall",
                 {FXTextFlag::Center, FXTextFlag::VerticalCenter}, 0);
  }
};

using bench::Clock;
using bench::Median;
using bench::MedianMs;
using bench::Ms;

struct PumpResult {
  double busyMs = 0;              // time spent handling messages and hand-overs
  double busyAtLastRenderMs = 0;  // the same, up to the last buffer render
};

// Runs the main thread's messages for a while, timing only the handling, not the waiting.
PumpResult Pump(Clock::duration window) {
  PumpResult r;
  const auto end = Clock::now() + window;
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left) + 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    const int before = gRenders;
    const auto a = Clock::now();
    platform::Application->ProcessMessages();
    const auto b = Clock::now();
    if (gRenders > before) r.busyAtLastRenderMs = r.busyMs + Ms(gLastRender - a);
    r.busyMs += Ms(b - a);
  }
  return r;
}

const wchar_t* const kPersonalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

struct SavedValue {
  bool present = false;
  DWORD value = 0;
};

SavedValue ReadLightTheme() {
  SavedValue v;
  DWORD size = sizeof v.value;
  v.present = ::RegGetValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr,
                             &v.value, &size) == ERROR_SUCCESS;
  return v;
}

void WriteLightTheme(DWORD value) {
  ::RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, &value, sizeof value);
}

void RestoreLightTheme(const SavedValue& v) {
  if (v.present)
    WriteLightTheme(v.value);
  else
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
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

  {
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
  }

  // One shown form of 40 controls, the only form: the theme manager notifies every open form.
  FXForm big(nullptr);
  big.SetBounds(0, 0, 800, 600);
  std::vector<Tile*> tiles;
  for (int i = 0; i < 40; ++i)
    tiles.push_back(new Tile(&big, TRect{(i % 5) * 150, (i / 5) * 40, (i % 5) * 150 + 140, (i / 5) * 40 + 35}));
  ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
  const SavedValue saved = ReadLightTheme();
  big.Show();
  Pump(std::chrono::milliseconds(300));

  // Baseline: the same 40 controls re-rendered and painted without a theme change.
  std::vector<double> base;
  for (int i = 0; i < 21; ++i) {
    const auto a = Clock::now();
    for (Tile* t : tiles) t->Render();
    const double renderMs = Ms(Clock::now() - a);
    base.push_back(renderMs + Pump(std::chrono::milliseconds(30)).busyMs);
  }
  const double baseMs = Median(base);
  std::printf("Baseline, 40 controls re-rendered and painted without a theme change: median %.2f ms\n", baseMs);

  for (bool fade : {false, true}) {
    big.SetAllowThemeChangeAnimation(fade);
    std::vector<double> toLast, toQuiet;
    std::vector<int> renders, paints;
    bool light = !ThemeManager->GetDarkTheme();
    for (int i = 0; i < 21; ++i) {
      light = !light;
      gRenders = gPaints = 0;
      const auto a = Clock::now();
      WriteLightTheme(light ? 1 : 0);
      const double writeMs = Ms(Clock::now() - a);
      // The poll comes within 100 ms and the fade lasts 200 ms; waiting is not work.
      const PumpResult r = Pump(std::chrono::milliseconds(400));
      if (ThemeManager->GetDarkTheme() == light || gRenders < 40) {
        std::printf("theme switch not seen (dark %d, renders %d)\n", ThemeManager->GetDarkTheme(), gRenders);
        RestoreLightTheme(saved);
        return 1;
      }
      toLast.push_back(writeMs + r.busyAtLastRenderMs);
      toQuiet.push_back(writeMs + r.busyMs);
      renders.push_back(gRenders);
      paints.push_back(gPaints);
    }
    const double lastMs = Median(toLast);
    std::printf(
        "Theme switch by the registry, shown form of 40 controls, fade %s: main-thread work to the last render "
        "median %.2f ms (%.2fx baseline); until quiet %.2f ms; per switch %d renders, %d paints\n",
        fade ? "on " : "off", lastMs, lastMs / baseMs, Median(toQuiet), renders[renders.size() / 2],
        paints[paints.size() / 2]);
  }
  RestoreLightTheme(saved);
  Pump(std::chrono::milliseconds(300));
  // Parts of a switch besides the renders.
  std::printf("Of a switch: font settings %.2f ms, colours %.2f ms\n",
              MedianMs(21, [] { ThemeManager->LoadFontSettings(); }), MedianMs(21, [] { ThemeManager->UpdateColors(); }));

  const double cpu0 = CpuSeconds();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) platform::Application->HandleMessage();
  const double cpu = CpuSeconds() - cpu0;
  std::printf("Idle shown form of 40 controls, 10 s (theme poll included): CPU %.3f s = %.2f %% of one core\n", cpu,
              cpu / 10 * 100);
  return 0;
}
