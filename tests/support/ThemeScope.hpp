#pragma once
// Forces the Fluent theme for one scope of a test and gives the choice back to the system
// (Auto) at its end, so that no test leaves the next one a forced theme.
#include "vela/theme/ThemeManager.hpp"

namespace testing_support {

class ThemeScope {
 public:
  explicit ThemeScope(vela::FXDarkSetting Mode) { vela::ThemeManager->SetDarkThemeMode(Mode); }
  ~ThemeScope() { vela::ThemeManager->SetDarkThemeMode(vela::FXDarkSetting::Auto); }
  ThemeScope(const ThemeScope&) = delete;
  ThemeScope& operator=(const ThemeScope&) = delete;
};

}  // namespace testing_support
