// The theme manager against the test prefix's real registry: dark mode and accent colour
// read from the current user's keys, the 100 ms poll reaching every open themed form
// (hidden ones too), and the rules of its setters. The values it writes are restored.
#include "vela/theme/ThemeManager.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/Application.hpp"
#include "platform/ui/Form.hpp"
#include "platform/system/Registry.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "tests/support/RegistryTestSupport.hpp"
#include "vela/forms/Forms.hpp"
#include "vela/foundation/ThemedControl.hpp"
#include "vela/foundation/SystemQueries.hpp"
#include "tests/support/Waits.hpp"

namespace vela {
namespace {

using test::UserValue;

// One value of the current user, put back as it was at the end.

const wchar_t* const kPersonalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t* const kDwm = L"Software\\Microsoft\\Windows\\DWM";

// A plain form that counts the theme updates it is asked for.
class CountingForm : public platform::TForm, public FXControl {
 public:
  // No owner is passed, so each test keeps its counter as a local that lives to the end of the
  // test body.
  CountingForm() : TForm(nullptr) {}
  bool IsContainer() override { return true; }
  // The flag is ignored: the tests only ask how many times the manager called, not what it passed.
  void UpdateTheme(bool) override { ++Updates; }
  TColor Background() override { return 0; }
  int Updates = 0;
};

using testing_support::PumpFor;
using testing_support::PumpUntil;

TEST(Utilities, AppsUseLightThemeDecidesTheDarkTheme) {
  // The tests run against the real registry and one shared manager, so each value is held by a
  // guard that restores it when the test ends.
  UserValue value(kPersonalize, L"AppsUseLightTheme");
  // With no stored value at all the answer is light, so absence must not be read like a stored 0.
  value.Remove();
  EXPECT_FALSE(GetAppsUseDarkTheme());
  // The 2 shows that this isn't a plain test for zero: of the stored numbers tried here only 1
  // means light.
  for (auto [stored, dark] : {std::pair{0u, true}, std::pair{1u, false}, std::pair{2u, true}}) {
    value.Set(stored);
    EXPECT_EQ(GetAppsUseDarkTheme(), dark) << stored;
  }
}

TEST(Utilities, AccentColourLosesItsTopByteAndIsBrightened) {
  UserValue value(kDwm, L"AccentColor");
  value.Set(0xFFD77800);
  // The stored 0xFFD77800 comes back as 0xD77800, which fits a TColor without the top byte.
  EXPECT_EQ(GetSystemAccentColor(false), 0xD77800u);
  // Each channel is 50 higher and stops at 255: 0xD7 would reach 265 and becomes 0xFF, 0x78
  // becomes 0xAA, and 0x00 becomes 0x32.
  EXPECT_EQ(GetSystemAccentColor(true), 0xFFAA32u);
  value.Set(0x00123456);
  EXPECT_EQ(GetSystemAccentColor(false), 0x123456u);
  // A missing accent falls back to the same blue that was stored above, so both calls must repeat
  // the earlier results.
  value.Remove();
  EXPECT_EQ(GetSystemAccentColor(false), 0xD77800u);
  EXPECT_EQ(GetSystemAccentColor(true), 0xFFAA32u);
  EXPECT_GE(GetWindowsVersion(), 6.0f);
}

TEST(ThemeManager, PollingFollowsTheSystemAndNotifiesHiddenForms) {
  UserValue value(kPersonalize, L"AppsUseLightTheme");
  value.Set(1);
  // The mode lives in the shared manager, so it is set here rather than assumed; a forced mode
  // would keep the poll from following the registry.
  ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
  ASSERT_TRUE(PumpUntil([] { return !ThemeManager->GetDarkTheme(); }, "the light theme"));
  // Created only after the light theme is in force, so its count starts at zero and the switch to
  // dark is the first change it can hear of. It is never shown.
  CountingForm hidden;
  value.Set(0);
  ASSERT_TRUE(PumpUntil([] { return ThemeManager->GetDarkTheme(); }, "the dark theme"));
  // Exactly one, although the poll keeps running: a form is told of a change, not of each poll.
  EXPECT_EQ(hidden.Updates, 1);
  EXPECT_EQ(ThemeManager->SystemColor->GetBackGround(), ThemeManager->SystemColorSet->GetDarkBackGround());
  EXPECT_EQ(ThemeManager->GetThemePrimaryColor(), 0x000000u);

  // Forced modes stop the poll from changing anything; forcing what is in force notifies nobody.
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark);
  EXPECT_EQ(hidden.Updates, 1);
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
  // The registry still says dark here, so this update can only come from the forced mode.
  EXPECT_EQ(hidden.Updates, 2);
  EXPECT_FALSE(ThemeManager->GetDarkTheme());
  // At 100 ms a poll, 350 ms covers about three, each of which would find the stored dark setting
  // and turn the theme back if it ignored the forced mode.
  PumpFor(350);  // a few polls
  EXPECT_FALSE(ThemeManager->GetDarkTheme());

  // The value goes back to light before Auto is chosen. In the other order Auto would find the
  // stored 0, and the count below could no longer stay at 2.
  value.Set(1);
  ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
  EXPECT_FALSE(ThemeManager->GetDarkTheme());
  EXPECT_EQ(hidden.Updates, 2);
}

TEST(ThemeManager, ChosenAccentSurvivesPollingUntilAutoAgain) {
  UserValue accent(kDwm, L"AccentColor");
  // The system's accent differs from the one chosen next, so a poll that took it over would show.
  accent.Set(0xFFD77800);
  ThemeManager->SetAccentColor(0x123456);
  PumpFor(350);  // a few polls
  // A direct settings update has to respect the chosen colour just as the poll does.
  ThemeManager->UpdateSettings();
  EXPECT_EQ(ThemeManager->GetAccentColor(), 0x123456u);
  EXPECT_EQ(ThemeManager->SystemColor->GetAccent(), 0x123456u);
  EXPECT_EQ(ThemeManager->SystemAccentInteractStates->GetHover(), ChangeColorBrightness(0x123456, 25));
  ThemeManager->SetAutoAccentColor(true);
  // Read without pumping messages first: switching back to auto must fetch the system accent at
  // once, in its brightened form.
  EXPECT_EQ(ThemeManager->GetAccentColor(), 0xFFAA32u);
  EXPECT_EQ(ThemeManager->SystemColorSet->GetAccent(), 0xFFAA32u);
}

TEST(ThemeManager, MeasuredUpdatesAtMostOncePerWholeSecond) {
  auto now = std::chrono::system_clock::now();
  // The lambda holds a reference to the local, so adding to it moves the manager's clock without
  // any real waiting.
  FXThemeManager::SetClock([&] { return now; });
  CountingForm form;
  ThemeManager->UpdateSettings();
  // Read after the direct update, which starts the interval and may itself have notified the form.
  const int start = form.Updates;
  now += std::chrono::milliseconds(400);
  ThemeManager->MeasuredUpdateSettings();
  now += std::chrono::milliseconds(400);
  ThemeManager->MeasuredUpdateSettings();
  EXPECT_EQ(form.Updates, start);
  // The steps add up to 400, 800 and 1200 ms since the direct update; only the last has a whole
  // second behind it.
  now += std::chrono::milliseconds(400);
  ThemeManager->MeasuredUpdateSettings();
  EXPECT_EQ(form.Updates, start + 1);
  // The clock refers to a local of this test, so it must be taken out before that local goes away.
  FXThemeManager::SetClock(nullptr);
}

TEST(ThemeManager, FontsColourSetsAndExtractColor) {
  EXPECT_EQ(ThemeManager->GetFormFont(), L"Segoe UI");
  // Negative heights follow the Windows font convention: they give the character height, not the
  // cell height.
  EXPECT_EQ(ThemeManager->GetFormFontHeight(), -16);
  EXPECT_EQ(ThemeManager->GetLargeFontHeight(), -20);
  // Which of the two icon fonts is used may differ between systems, so either is accepted.
  EXPECT_TRUE(ThemeManager->GetIconFont() == L"Segoe Fluent Icons" || ThemeManager->GetIconFont() == L"Segoe MDL2 Assets");
  EXPECT_FALSE(ThemeManager->GetDesigning());
  EXPECT_EQ(ThemeManager->GetSystemToolTip().GetLightBackGround(), 0xF3F3F3u);

  // Four different values, so that a mix-up of light with dark or of background with interior
  // shows up in the result.
  FXCompleteColorSets sets;
  sets.SetLightBackGround(0x111111);
  sets.SetDarkBackGround(0x222222);
  sets.SetLightBackGroundInterior(0x333333);
  sets.SetDarkBackGroundInterior(0x444444);
  FXColorSets plain;
  for (bool dark : {false, true}) {
    ThemeManager->SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
    EXPECT_EQ(ExtractColor(sets, FXColorType::BackGround), dark ? 0x222222u : 0x111111u);
    EXPECT_EQ(ExtractColor(sets, FXColorType::Content), dark ? 0x444444u : 0x333333u);
    // A plain set has no interior colour, so asking it for Content gives 0 in both themes.
    EXPECT_EQ(ExtractColor(plain, FXColorType::Content), 0u);
  }
  // The flag picks the dark half, so the single set answers with 0x444444 whatever theme is in
  // force.
  FXCompleteColorSet one(sets, true);
  EXPECT_EQ(ExtractColor(one, FXColorType::Content), 0x444444u);
  // The cast makes the call take the plain set by its base type, which has no interior colour to
  // give.
  EXPECT_EQ(ExtractColor(static_cast<const FXColorSet&>(FXColorSet(sets, true)), FXColorType::Content), 0u);
  FXColorSet loaded;
  ThemeManager->LoadColorSet(loaded);
  EXPECT_EQ(loaded.GetBackGround(), ThemeManager->SystemColor->GetBackGround());
  // Later tests share this manager, so the forced mode must not outlast this one.
  ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(ThemeManager, ColorizationMessagesToAFormUpdateTheSettingsAtMostOncePerSecond) {
  auto now = std::chrono::system_clock::now();
  FXThemeManager::SetClock([&] { return now; });
  FXForm form(nullptr);
  CountingForm counter;  // hears every settings update the manager makes
  // Starts the one-second interval, so even the first message, sent at 0 ms, falls inside it.
  ThemeManager->UpdateSettings();
  const int start = counter.Updates;
  // A burst of three messages within 0.8 s, then one more a whole second after the first update.
  for (auto [advanceMs, expected] : {std::pair{0, 0}, std::pair{400, 0}, std::pair{400, 0}, std::pair{300, 1}}) {
    // The clock moves before each message, which puts them at 0, 400, 800 and 1100 ms.
    now += std::chrono::milliseconds(advanceMs);
    ::SendMessageW(form.GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    // SendMessageW returns only after the window has handled the message, so the count can be read
    // without pumping.
    EXPECT_EQ(counter.Updates - start, expected) << "after " << advanceMs << " ms more";
  }
  FXThemeManager::SetClock(nullptr);
}

TEST(ThemeManager, SystemDarkModeTurnsAShownFormDarkAfterItsFade) {
  UserValue value(kPersonalize, L"AppsUseLightTheme");
  value.Set(1);
  ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
  ASSERT_TRUE(PumpUntil([] { return !ThemeManager->GetDarkTheme(); }, "the light theme"));
  FXForm form(nullptr);
  form.SetBounds(0, 0, 160, 120);
  form.Show();
  // Pumps messages until the form has exactly this colour, since the colour arrives only at the
  // end of a fade.
  auto settled = [&](TColor c) { return PumpUntil([&] { return form.GetColor() == c; }, "the form's new colour"); };
  // The form must have come to rest in light first, or the later wait would not prove a change.
  ASSERT_TRUE(settled(ThemeManager->SystemColorSet->GetLightBackGround()));

  value.Set(0);
  ASSERT_TRUE(settled(0x202020));
  EXPECT_TRUE(ThemeManager->GetDarkTheme());
  // What the window paints, not only the property.
  platform::TBitmap painted(form.GetClientWidth(), form.GetClientHeight());
  form.PaintTo(painted.GetCanvas().GetHandle());
  // The middle of the client area is compared, away from anything drawn at the edges.
  EXPECT_EQ(painted.GetCanvas().GetPixel(form.GetClientWidth() / 2, form.GetClientHeight() / 2), 0x202020u);

  value.Set(1);  // and back, so later programs start light
  EXPECT_TRUE(settled(ThemeManager->SystemColorSet->GetLightBackGround()));
}

}  // namespace
}  // namespace vela
