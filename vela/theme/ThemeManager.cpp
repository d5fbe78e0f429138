/*
 * Holds the dark flag, accent colour and fonts, and derives the shared palettes from them. A
 * change of darkness or accent, whether from a setter or from the system, ends in UpdateSettings,
 * which stamps the time, reloads the fonts, rebuilds the colours and only then notifies the forms.
 * The two registry watches enter through DarkSettingChanged and FollowSystem, which compare the
 * system's values with the stored ones first, so an unchanged setting costs no repaint. The
 * ExtractColor functions pick a single colour out of a palette by its role.
 */
#include "vela/theme/ThemeManager.hpp"

#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Form.hpp"
#include "platform/ui/Screen.hpp"
#include "vela/foundation/ColorFunctions.hpp"
#include "vela/foundation/IconFonts.hpp"
#include "vela/foundation/ThemedControl.hpp"
#include "vela/foundation/SystemQueries.hpp"

namespace vela {

namespace {
FXThemeClock& Clock() {
  static FXThemeClock clock;
  return clock;
}
// An empty clock function means the system clock, so calling it is guarded by the test.
std::chrono::system_clock::time_point Now() { return Clock() ? Clock()() : std::chrono::system_clock::now(); }
}  // namespace

void FXThemeManager::SetClock(FXThemeClock Value) { Clock() = std::move(Value); }

PLATFORM_CLASS_INFO(FXThemeManager) {
  c.Property(L"DarkTheme", &FXThemeManager::GetDarkTheme, &FXThemeManager::SetDarkTheme);
  c.Property(L"DarkThemeMode", &FXThemeManager::GetDarkThemeMode, &FXThemeManager::SetDarkThemeMode);
  c.Property(L"FormFont", &FXThemeManager::GetFormFont, &FXThemeManager::SetFormFont);
  c.Property(L"FormFontHeight", &FXThemeManager::GetFormFontHeight, &FXThemeManager::SetFormFontHeight);
  c.Property(L"LargeFontHeight", &FXThemeManager::GetLargeFontHeight, &FXThemeManager::SetLargeFontHeight);
  c.Property(L"IconFont", &FXThemeManager::GetIconFont, &FXThemeManager::SetIconFont);
  c.Property(L"LegacyFontColor", &FXThemeManager::GetLegacyFontColor, &FXThemeManager::SetLegacyFontColor);
  c.Color(L"AccentColor", &FXThemeManager::GetAccentColor, &FXThemeManager::SetAccentColor, 0);
  c.Property(L"AutoAccentColor", &FXThemeManager::GetAutoAccentColor, &FXThemeManager::SetAutoAccentColor, true);
  c.Property(L"Designing", &FXThemeManager::GetDesigning, nullptr);
}

// Builds the colours with UpdateColors instead of UpdateSettings, so no form is notified while the
// manager is still under construction.
FXThemeManager::FXThemeManager() {
  FDesigning = IsDesignerStyle();
  FDarkTheme = FDesigning ? false : GetAppsUseDarkTheme();
  FDarkThemeMode = FXDarkSetting::Auto;
  FAutoAccentColor = true;
  FLegacyFontColor = false;
  LastUpdate = Now();
  LoadFontSettings();
  SystemColorSet = std::make_unique<FXCompleteColorSets>();
  SystemColor = std::make_unique<FXCompleteColorSet>(*SystemColorSet, FDarkTheme);
  SystemGrayControl = std::make_unique<FXSingleColorStateSets>();
  // Needs SystemColorSet and SystemGrayControl to exist already, since it writes the accent into
  // both.
  UpdateColors();
  FSystemToolTip = std::make_unique<FXCompleteColorSets>();
  if (!FDesigning) {
    FRegistryMonitor = std::make_unique<platform::TRegistryWatch>(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", [this] { DarkSettingChanged(); });
    FAccentMonitor = std::make_unique<platform::TRegistryWatch>(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\DWM",
                                                                [this] { FollowSystem(); });
  }
}

// Members are destroyed in reverse order of declaration, so both watches go before the palettes
// their callbacks work on.
FXThemeManager::~FXThemeManager() = default;

FXThemeManager& FXThemeManagerInstance::Get() {
  static const std::unique_ptr<FXThemeManager> instance = std::make_unique<FXThemeManager>();
  return *instance;
}

// Leaves FDarkThemeMode alone: in Auto, the next check of the system can replace a value set here.
void FXThemeManager::SetDarkTheme(bool Value) {
  if (Value == FDarkTheme) return;
  FDarkTheme = Value;
  UpdateSettings();
}

void FXThemeManager::SetDarkThemeMode(FXDarkSetting Value) {
  // Stored before the recheck because DarkSettingChanged acts only when the mode is already Auto.
  FDarkThemeMode = Value;
  // Back to Auto, the system's value comes as after a change: soon, not at once.
  if (Value == FXDarkSetting::Auto && FRegistryMonitor) FRegistryMonitor->Recheck();
  // Auto leaves wanted equal to the current flag and returns below. ForceDark on a light theme
  // makes it true and updates once; on a dark theme nothing is updated.
  bool wanted = FDarkTheme;
  if (Value == FXDarkSetting::ForceDark) wanted = true;
  if (Value == FXDarkSetting::ForceLight) wanted = false;
  if (wanted == FDarkTheme) return;
  FDarkTheme = wanted;
  UpdateSettings();
}

void FXThemeManager::SetAccentColor(TColor Value) {
  // Must be cleared before UpdateSettings, or RefreshAccentColor would overwrite the new colour
  // with the system's.
  FAutoAccentColor = false;
  FAccentColor = Value;
  UpdateSettings();
}

void FXThemeManager::SetAutoAccentColor(bool Value) {
  FAutoAccentColor = Value;
  // Switching it off needs no update, as the last system accent simply stays in use.
  if (Value) UpdateSettings();
}

// Runs on each UpdateSettings too, so it replaces whatever the font setters stored. The fallback
// font is loaded only when neither system icon font has its glyphs; if that load fails, the second
// system name is kept.
void FXThemeManager::LoadFontSettings() {
  // A face listed under an icon font's name may be a text font standing in for it, which
  // draws empty boxes: only a face with the icon glyphs counts, and without one the program's
  // own icon font takes over.
  if (IsIconFontInstalled(L"Segoe Fluent Icons"))
    FIconFont = L"Segoe Fluent Icons";
  else if (IsIconFontInstalled(L"Segoe MDL2 Assets") || !LoadFallbackIconFont())
    FIconFont = L"Segoe MDL2 Assets";
  else
    FIconFont = FallbackIconFont;
  FFormFont = L"Segoe UI";
  FFormFontHeight = -16;
  FLargeFontHeight = -20;
}

// Returns a reference to Face itself when it is usable, so the caller's string must outlive the
// result.
const std::wstring& FXThemeManager::ResolveIconFont(const std::wstring& Face) const {
  return Face == FIconFont || IsIconFontInstalled(Face) ? Face : FIconFont;
}

void FXThemeManager::UpdateThemeInformation() {
  const bool dark = GetAppsUseDarkTheme();
  if (dark != FDarkTheme) SetDarkTheme(dark);
}

// SystemColor is replaced by a new object, so a pointer to the old one must not be kept across an
// update; SystemColorSet and SystemGrayControl stay the same objects. The accent is refreshed
// before it is handed out, so all of them get the same value.
void FXThemeManager::UpdateColors() {
  SystemColor = std::make_unique<FXCompleteColorSet>(*SystemColorSet, FDarkTheme);
  RefreshAccentColor();
  SystemColor->SetAccent(FAccentColor);
  SystemColorSet->SetAccent(FAccentColor);
  SystemGrayControl->SetAccent(FAccentColor);
  SystemAccentInteractStates = std::make_unique<FXSingleColorStateSet>(
      FAccentColor, ChangeColorBrightness(FAccentColor, 25), ChangeColorBrightness(FAccentColor, -25));
}

void FXThemeManager::UpdateSettings() {
  LastUpdate = Now();
  LoadFontSettings();
  UpdateColors();
  NotifyUpdate();
}

void FXThemeManager::NotifyUpdate() {
  // A form's update may open or close forms; walk by index against the current count.
  for (int i = 0; i < platform::Screen->GetFormCount(); ++i)
    if (FXControl* themed = AsFXControl(platform::Screen->GetForm(i))) themed->UpdateTheme(true);
}

void FXThemeManager::MeasuredUpdateSettings() {
  // The cast drops fractions towards zero: 0.9 seconds counts as 0 and is skipped, 1.2 counts as 1
  // and updates. The negative test keeps updates going after the clock was set back by a second or
  // more. A skipped call is not made up later.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Now() - LastUpdate).count();
  if (seconds >= 1 || seconds <= -1) UpdateSettings();
}

void FXThemeManager::RefreshAccentColor() {
  if (FAutoAccentColor) FAccentColor = GetSystemAccentColor(true);
}

void FXThemeManager::DarkSettingChanged() {
  if (FDarkThemeMode == FXDarkSetting::Auto) UpdateThemeInformation();
}

void FXThemeManager::FollowSystem() {
  // A forced mode compares the flag with itself, so only the accent can trigger an update there.
  const bool dark = FDarkThemeMode == FXDarkSetting::Auto ? GetAppsUseDarkTheme() : FDarkTheme;
  if (dark != FDarkTheme) {
    SetDarkTheme(dark);  // re-reads the accent too
  } else if (FAutoAccentColor && GetSystemAccentColor(true) != FAccentColor) {
    UpdateSettings();
  }
}

TColor ExtractColor(const FXColorSet& Colors, FXColorType ColorType) {
  switch (ColorType) {
    case FXColorType::Foreground: return Colors.GetForeGround();
    case FXColorType::Accent: return Colors.GetAccent();
    case FXColorType::BackGround: return Colors.GetBackGround();
    case FXColorType::Content:
      // Only the complete set has an interior colour; any other set yields 0 for Content.
      if (auto* complete = dynamic_cast<const FXCompleteColorSet*>(&Colors)) return complete->GetBackGroundInterior();
      return 0;
  }
  return 0;
}

TColor ExtractColor(const FXColorSets& Colors, FXColorType ColorType) {
  // Read at the time of the call, so a colour fetched earlier has to be fetched again after a
  // theme change. The accent is the same for dark and light.
  const bool dark = ThemeManager->GetDarkTheme();
  switch (ColorType) {
    case FXColorType::Foreground: return dark ? Colors.GetDarkForeGround() : Colors.GetLightForeGround();
    case FXColorType::Accent: return Colors.GetAccent();
    case FXColorType::BackGround: return dark ? Colors.GetDarkBackGround() : Colors.GetLightBackGround();
    case FXColorType::Content:
      if (auto* complete = dynamic_cast<const FXCompleteColorSets*>(&Colors))
        return dark ? complete->GetDarkBackGroundInterior() : complete->GetLightBackGroundInterior();
      return 0;
  }
  return 0;
}

// Being constant, it makes the constructor read the system's dark setting and start both watches.
bool IsDesignerStyle() { return false; }

}  // namespace vela
