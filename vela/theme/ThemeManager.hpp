#pragma once
// The application-wide Fluent appearance: dark or light, the accent colour, the fonts, and
// the system palette every component that is not custom-coloured takes its colours from.
// It follows the system without polling: the registry tells it when AppsUseLightTheme (read
// while in Auto) or the accent colour changed, and forms pass on the system's broadcasts.
// After every change it has each open form that implements FXControl update its theme.
//
//   if (ThemeManager->GetDarkTheme()) ...
//   ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark);   // every form repaints
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Persistent.hpp"
#include "platform/runtime/RegistryWatch.hpp"
#include "platform/runtime/Timer.hpp"
#include "vela/foundation/Colors.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

using FXThemeClock = std::function<std::chrono::system_clock::time_point()>;

class FXThemeManager : public platform::TPersistent {
  PLATFORM_CLASS(FXThemeManager, TPersistent)

 public:
  FXThemeManager();
  ~FXThemeManager() override;

  bool GetDarkTheme() const { return FDarkTheme; }
  void SetDarkTheme(bool Value);
  FXDarkSetting GetDarkThemeMode() const { return FDarkThemeMode; }
  void SetDarkThemeMode(FXDarkSetting Value);
  const std::wstring& GetFormFont() const { return FFormFont; }
  void SetFormFont(const std::wstring& Value) { FFormFont = Value; }
  int GetFormFontHeight() const { return FFormFontHeight; }
  void SetFormFontHeight(int Value) { FFormFontHeight = Value; }
  int GetLargeFontHeight() const { return FLargeFontHeight; }
  void SetLargeFontHeight(int Value) { FLargeFontHeight = Value; }
  const std::wstring& GetIconFont() const { return FIconFont; }
  void SetIconFont(const std::wstring& Value) { FIconFont = Value; }
  // The face to draw an icon font's glyphs with: Face when it is installed, else IconFont.
  const std::wstring& ResolveIconFont(const std::wstring& Face) const;
  bool GetLegacyFontColor() const { return FLegacyFontColor; }
  void SetLegacyFontColor(bool Value) { FLegacyFontColor = Value; }
  TColor GetAccentColor() const { return FAccentColor; }
  // Stops following the system accent until AutoAccentColor is set again.
  void SetAccentColor(TColor Value);
  bool GetAutoAccentColor() const { return FAutoAccentColor; }
  void SetAutoAccentColor(bool Value);
  bool GetDesigning() const { return FDesigning; }

  void LoadColorSet(FXColorSet& ColorSet) { ColorSet.Assign(SystemColor.get()); }
  void LoadColorSet(FXCompleteColorSet& ColorSet) { ColorSet.Assign(SystemColor.get()); }
  void LoadColorSet(FXColorSets& ColorSet) { ColorSet.Assign(SystemColorSet.get()); }
  void LoadColorSet(FXCompleteColorSets& ColorSet) { ColorSet.Assign(SystemColorSet.get()); }
  TColor GetThemePrimaryColor() const { return FDarkTheme ? 0x000000 : 0xFFFFFF; }

  void LoadFontSettings();
  void UpdateThemeInformation();
  void UpdateColors();
  void UpdateSettings();
  // Tells every open form (hidden ones too) that implements FXControl to update its theme.
  void NotifyUpdate();
  // UpdateSettings, at most once per whole second (colorization messages come in bursts).
  void MeasuredUpdateSettings();
  // Reads the system's dark mode (in Auto) and accent colour (while automatic) again and
  // updates when one changed: the system said its settings changed.
  void FollowSystem();

  std::chrono::system_clock::time_point LastUpdate;
  std::unique_ptr<FXCompleteColorSets> SystemColorSet;
  std::unique_ptr<FXCompleteColorSet> SystemColor;
  std::unique_ptr<FXSingleColorStateSets> SystemGrayControl;
  std::unique_ptr<FXSingleColorStateSet> SystemAccentInteractStates;
  const FXCompleteColorSets& GetSystemToolTip() const { return *FSystemToolTip; }

  // The clock LastUpdate is taken from (tests set one; empty restores the system's).
  static void SetClock(FXThemeClock Clock);

 private:
  void RefreshAccentColor();
  // The dark-mode key changed: in Auto the theme follows it.
  void DarkSettingChanged();

  // The keys of the dark-mode setting and of the accent colour.
  std::unique_ptr<platform::TRegistryWatch> FRegistryMonitor;
  std::unique_ptr<platform::TRegistryWatch> FAccentMonitor;
  bool FDarkTheme = false;
  FXDarkSetting FDarkThemeMode = FXDarkSetting::Auto;
  std::wstring FFormFont;
  std::wstring FIconFont;
  int FFormFontHeight = 0;
  int FLargeFontHeight = 0;
  TColor FAccentColor = 0;
  bool FAutoAccentColor = true;
  bool FLegacyFontColor = false;
  bool FDesigning = false;
  std::unique_ptr<FXCompleteColorSets> FSystemToolTip;
};

// The one theme manager, made on first use (before any window: forms take their colours
// from it while they are built) and freed when the program ends.
struct FXThemeManagerInstance {
  FXThemeManager* operator->() const { return &Get(); }
  FXThemeManager& operator*() const { return Get(); }
  static FXThemeManager& Get();
};
inline constexpr FXThemeManagerInstance ThemeManager{};

TColor ExtractColor(const FXColorSet& Colors, FXColorType ColorType);
TColor ExtractColor(const FXColorSets& Colors, FXColorType ColorType);
// The platform has no named visual styles, and so no form designer to detect.
bool IsDesignerStyle();

}  // namespace vela
