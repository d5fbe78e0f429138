// The wizard's colours against WCAG 2.1 AA, in both themes and with the system's accent,
// computed from the pixels its controls paint: the check box's accent fill and the standard
// buttons' stroke keep 3:1 against the page (a control), the dialog's accent button keeps 4.5:1
// between its text and its fill (text), and the progress bar's empty track keeps 3:1 where it
// shows how much is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/run/RunState.hpp"
#include "app/wizard/Uninstaller.hpp"
#include "lumo/components/CProgress.hpp"
#include "tests/support/GuiSupport.hpp"
#include "tests/support/ThemeScope.hpp"
#include "vela/controls/Button.hpp"
#include "vela/controls/Checkbox.hpp"
#include "vela/foundation/ColorFunctions.hpp"
#include "vela/forms/Forms.hpp"
#include "vela/theme/ThemeManager.hpp"

using testing_support::ThemeScope;

namespace {

using platform::TColor;

// The colour that most pixels of R have, leaving out the given ones.
TColor CommonestColour(platform::TCanvas& Canvas, const platform::TRect& R, std::initializer_list<TColor> Except) {
  std::map<TColor, int> counts;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) {
      const TColor c = Canvas.GetPixel(x, y);
      if (std::find(Except.begin(), Except.end(), c) == Except.end()) ++counts[c];
    }
  TColor best = 0;
  int most = 0;
  for (const auto& [c, n] : counts)
    if (n > most) best = c, most = n;
  return best;
}

struct Theme {
  const char* Name;
  vela::FXDarkSetting Mode;
};
constexpr Theme kThemes[] = {{"light", vela::FXDarkSetting::ForceLight}, {"dark", vela::FXDarkSetting::ForceDark}};

}  // namespace

TEST(Contrast, TheWizardsControlsKeepAControlsContrastOnThePage) {
  app::TRunState run;
  run.Options.AppName = L"Sample App";
  for (const Theme& theme : kThemes) {
    SCOPED_TRACE(theme.Name);
    ThemeScope scope(theme.Mode);
    app::TUninstaller wizard(nullptr, run);
    wizard.UpdateTheme(true);
    const TColor page = vela::ThemeManager->SystemColor->GetBackGround();

    // The check box, checked at design: its box filled with the accent's shade.
    vela::FXCheckBox& box = *wizard.Option_RemoveProgramData;
    box.SetChecked(true);
    box.Invalidate();
    const platform::TRect glyph{0, 0, 40, box.GetHeight()};
    const TColor fill = CommonestColour(box.GetBufferCanvas(), glyph, {page});
    EXPECT_GE(vela::ContrastRatio(fill, page), vela::kControlContrast)
        << std::hex << "the check box's fill " << fill << " on the page " << page;

    // The standard buttons' stroke, at the middle of their left edge.
    for (vela::FXButton* button : {wizard.Navigation_Uninstall, wizard.Navigation_Terminate}) {
      SCOPED_TRACE(platform::ToUtf8(button->GetText()));
      button->Invalidate();
      const TColor back = button->Background(), stroke = button->GetBufferCanvas().GetPixel(1, button->GetHeight() / 2);
      EXPECT_GE(vela::ContrastRatio(stroke, back), vela::kControlContrast)
          << std::hex << "the stroke " << stroke << " on " << back;
    }

    // The progress bar at its start: the empty track's outline on the page around it.
    lumo::CProgress& bar = *wizard.Uninstall_Progress;
    const std::unique_ptr<platform::TBitmap> painted = testing_support::PaintedBitmap(bar);
    const TColor around = wizard.GetColor();
    const TColor top = painted->GetCanvas().GetPixel(bar.GetWidth() / 2, 1),
                 bottom = painted->GetCanvas().GetPixel(bar.GetWidth() / 2, bar.GetHeight() - 1);
    EXPECT_GE(vela::ContrastRatio(top, around), vela::kControlContrast) << std::hex << top << " on " << around;
    EXPECT_GE(vela::ContrastRatio(bottom, around), vela::kControlContrast) << std::hex << bottom << " on " << around;
  }
}

TEST(Contrast, TheDialogsAccentButtonKeepsATextsContrast) {
  for (const Theme& theme : kThemes) {
    SCOPED_TRACE(theme.Name);
    ThemeScope scope(theme.Mode);
    // The dialog's default button on its form, with the dialog's button design.
    vela::FXForm form(nullptr);
    auto* ok = new vela::FXButton(&form);
    ok->SetParent(&form);
    ok->SetBounds(10, 10, 90, 28);
    ok->SetAnimation(false);
    ok->SetText(L"OK");
    ok->SetButtonKind(vela::FXButtonKind::Accent);
    for (const vela::FXControlState state : {vela::FXControlState::None, vela::FXControlState::Hover}) {
      ok->SetState(state, true);
      platform::TCanvas& c = ok->GetBufferCanvas();
      const TColor fill = c.GetPixel(8, ok->GetHeight() / 2);
      // GDI text in a buffer is not smoothed under Wine: the text's pixels are its colour.
      const TColor text = CommonestColour(c, ok->GetTextRect(), {fill});
      EXPECT_GE(vela::ContrastRatio(text, fill), vela::kTextContrast)
          << std::hex << "the text " << text << " on the fill " << fill << " in state " << static_cast<int>(state);
      // And the fill shows the button's shape on the form.
      EXPECT_GE(vela::ContrastRatio(fill, form.GetColor()), vela::kControlContrast);
    }
  }
}
