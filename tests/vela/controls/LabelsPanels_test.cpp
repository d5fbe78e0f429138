// The Fluent label and panel on real windows, pixels read back from their painting: theme
// colours in both themes, the preferred text colour, custom colours, the interior background
// reaching the controls on a panel, the accent bar, and theme updates through nested panels.
#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/Bitmap.hpp"
#include "platform/ui/Form.hpp"
#include "platform/streaming/Streaming.hpp"
#include "tests/support/GuiSupport.hpp"
#include "tests/support/ThemeScope.hpp"
#include "vela/controls/Button.hpp"
#include "vela/controls/Checkbox.hpp"
#include "vela/controls/Labels.hpp"
#include "vela/controls/Panels.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {
namespace {

using testing_support::AnyPixel;
using testing_support::PaintedBitmap;
using testing_support::ThemeScope;

// The parent is passed as the constructor's owner as well as set as the parent, and no test here
// deletes the panel itself.
FXPanel* MakePanel(platform::TWinControl* Parent, TRect Bounds) {
  auto* p = new FXPanel(Parent);
  p->SetParent(Parent);
  p->SetBoundsRect(Bounds);
  return p;
}

// Each label starts at 20, 20, so a test that puts several on one panel must move the later ones
// before it reads pixels from their rectangles.
FXLabel* MakeLabel(platform::TWinControl* Parent, const std::wstring& Text) {
  auto* l = new FXLabel(Parent);
  l->SetParent(Parent);
  l->SetCaption(Text);
  l->SetLeft(20);
  l->SetTop(20);
  return l;
}

// Three labels share one panel and are read from a single painting: one with default colours, one
// with the accent as preferred colour and one with custom colours. Both themes run the same
// checks.
TEST(FXLabel, ThemeColoursOnItsParentsBackground) {
  for (FXDarkSetting mode : {FXDarkSetting::ForceLight, FXDarkSetting::ForceDark}) {
    ThemeScope theme(mode);
    SCOPED_TRACE(mode == FXDarkSetting::ForceDark ? "dark" : "light");
    // Bound after the mode is forced, so the expected colours are those of the theme under test
    // and need no literal values.
    const FXCompleteColorSet& sys = *ThemeManager->SystemColor;
    platform::TForm form(nullptr);
    FXPanel* panel = MakePanel(&form, TRect{0, 0, 300, 200});
    panel->SetBackgroundColor(FXBackgroundColor::Content);
    FXLabel* label = MakeLabel(panel, L"WWWW");
    EXPECT_EQ(label->GetFont()->GetName(), L"Segoe UI");
    EXPECT_EQ(label->GetFont()->GetHeight(), 24);
    EXPECT_EQ(label->GetLayout(), platform::TTextLayout::tlCenter);
    EXPECT_EQ(label->Background(), sys.GetBackGroundInterior());

    FXLabel* accent = MakeLabel(panel, L"WWWW");
    // Moved well below the first label. The check further down finds no foreground pixel in this
    // label's rectangle, and an overlap with the first label's text would break it.
    accent->SetTop(100);
    accent->SetPrefferedColor(FXColorType::Accent);

    FXLabel* custom = MakeLabel(panel, L"WWWW");
    custom->SetLeft(150);
    // The two backgrounds differ on purpose, red for light and green for dark (the low byte is
    // red), so the pixel read later also shows which theme's value was picked.
    custom->GetCustomColors()->SetLightBackGround(0x0000C0);
    custom->GetCustomColors()->SetDarkBackGround(0x00C000);
    // A colour set starts disabled, so the custom backgrounds need this switch as well as their
    // values.
    custom->GetCustomColors()->SetEnabled(true);

    auto shown = PaintedBitmap(*panel);
    EXPECT_TRUE(AnyPixel(shown->GetCanvas(), label->GetBoundsRect(), sys.GetForeGround()));
    // One pixel in from the corner lies clear of the centred text, so it shows the label's own
    // background.
    EXPECT_EQ(shown->GetCanvas().GetPixel(label->GetLeft() + 1, label->GetTop() + 1), sys.GetBackGroundInterior());
    // The accent in the shade that keeps a text's contrast on the panel.
    const TColor accentText = ColorWithContrast(sys.GetAccent(), sys.GetBackGroundInterior(), kTextContrast);
    // Checks the expectation itself: the shade searched for next must really reach the text
    // contrast, otherwise a match would prove little.
    EXPECT_GE(ContrastRatio(accentText, sys.GetBackGroundInterior()), kTextContrast);
    EXPECT_TRUE(AnyPixel(shown->GetCanvas(), accent->GetBoundsRect(), accentText));
    // Without this the label could paint some accent pixels and still draw the text in the normal
    // foreground.
    EXPECT_FALSE(AnyPixel(shown->GetCanvas(), accent->GetBoundsRect(), sys.GetForeGround()));
    EXPECT_EQ(shown->GetCanvas().GetPixel(custom->GetLeft() + 1, custom->GetTop() + 1),
              mode == FXDarkSetting::ForceDark ? 0x00C000u : 0x0000C0u);
  }
}

// No theme is forced here. The expected values come from the current system colours, so the test
// holds in either mode.
TEST(FXPanel, ContentBackgroundReachesTheControlsOnIt) {
  platform::TForm form(nullptr);
  FXPanel* panel = MakePanel(&form, TRect{0, 0, 300, 200});
  const FXCompleteColorSet& sys = *ThemeManager->SystemColor;
  // A new panel has the plain window background. Choosing Content switches the colour at once,
  // before any painting.
  EXPECT_EQ(panel->GetColor(), sys.GetBackGround());
  EXPECT_FALSE(panel->GetShowCaption());
  panel->SetBackgroundColor(FXBackgroundColor::Content);
  EXPECT_EQ(panel->GetColor(), sys.GetBackGroundInterior());
  auto* button = new FXButton(panel);
  button->SetParent(panel);
  EXPECT_EQ(button->Background(), sys.GetBackGroundInterior());
  EXPECT_EQ(button->GetBuffer().GetCanvas().GetPixel(0, 0), sys.GetBackGroundInterior());  // outside the round body
  auto shown = PaintedBitmap(*panel);
  EXPECT_EQ(shown->GetCanvas().GetPixel(250, 150), sys.GetBackGroundInterior());
}

// The panel is 348 high, so row 174 is its middle. There columns 11 to 16 must be accent while 8
// and 20 stay background. Down column 14 the bar covers rows 20 to 327 but not 6 or 342, which
// leaves a gap at both ends.
TEST(FXPanel, AccentBar) {
  platform::TForm form(nullptr);
  FXPanel* panel = MakePanel(&form, TRect{0, 0, 100, 348});
  panel->SetAccentLine(true);
  const TColor accent = panel->GetDrawColors().GetAccent(), back = panel->GetColor();
  auto shown = PaintedBitmap(*panel);
  // Captures the bitmap pointer by reference, so after the second painting the same lambda reads
  // the new bitmap.
  auto at = [&](int x, int y) { return shown->GetCanvas().GetPixel(x, y); };
  for (int x = 11; x <= 16; ++x) EXPECT_EQ(at(x, 174), accent) << x;
  for (int y : {20, 174, 327}) EXPECT_EQ(at(14, y), accent) << y;
  EXPECT_EQ(at(8, 174), back);
  EXPECT_EQ(at(20, 174), back);
  EXPECT_EQ(at(14, 6), back);
  EXPECT_EQ(at(14, 342), back);
  // Column 35 lies beyond column 20, which was still background at the default width, so accent
  // there proves that the bar grew.
  panel->SetAccentLineWidth(30);
  shown = PaintedBitmap(*panel);
  EXPECT_EQ(at(35, 174), accent);
}

TEST(FXPanel, ThemeUpdatesPassDownThroughNestedPanels) {
  ThemeScope theme(FXDarkSetting::ForceLight);
  platform::TForm form(nullptr);
  FXPanel* outer = MakePanel(&form, TRect{0, 0, 300, 200});
  FXPanel* inner = MakePanel(outer, TRect{10, 10, 200, 150});
  FXLabel* label = MakeLabel(inner, L"text");
  auto* button = new FXButton(inner);
  button->SetParent(inner);
  const TColor light = ThemeManager->SystemColor->GetBackGround();

  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark);  // a plain form is not told
  const TColor dark = ThemeManager->SystemColor->GetBackGround();
  // The checks below tell updated controls from stale ones by these two colours, so equal values
  // would make them meaningless.
  ASSERT_NE(light, dark);
  // With false the outer panel re-themes alone. The inner panel and its label keep the light
  // colour until an update is passed down.
  outer->UpdateTheme(false);
  EXPECT_EQ(outer->GetColor(), dark);
  EXPECT_EQ(inner->GetColor(), light);
  EXPECT_EQ(label->Background(), light);

  // With true the update travels two levels, from the outer panel through the inner one to the
  // label and the button.
  outer->UpdateTheme(true);
  EXPECT_EQ(inner->GetColor(), dark);
  EXPECT_EQ(label->Background(), dark);
  EXPECT_EQ(label->GetFont()->GetColor(), ThemeManager->SystemColor->GetForeGround());
  EXPECT_EQ(button->Background(), dark);
}

// The controls are found by class name in a description, with their published properties.
TEST(FXPanel, ControlsReadFromADescriptionByClassName) {
  // Must come before the text is read, because the reader can create a control only from a class
  // name it already knows.
  platform::RegisterClasses<FXPanel, FXLabel, FXButton, FXCheckBox>();  // as a program's form does
  platform::TForm form(nullptr);
  platform::ReadComponentText(LR"(object Form1: TForm
  object Page: FXPanel
    BackgroundColor = Content
    AccentLine = True
    object Heading: FXLabel
      Caption = 'Heading'
      PrefferedColor = Accent
    end
    object Go: FXButton
      Text = 'Go'
      ButtonKind = Accent
      ModalResult = 1
    end
    object Keep: FXCheckBox
      Text = 'Keep data'
      State = Checked
    end
  end
end
)", &form);
  // The nested controls are looked up on the form, not on the page: the form owns what is read
  // into it, while the page is their parent, as the check on the heading shows.
  auto* page = dynamic_cast<FXPanel*>(form.FindComponent(L"Page"));
  auto* heading = dynamic_cast<FXLabel*>(form.FindComponent(L"Heading"));
  auto* go = dynamic_cast<FXButton*>(form.FindComponent(L"Go"));
  auto* keep = dynamic_cast<FXCheckBox*>(form.FindComponent(L"Keep"));
  // Stops the test here if a control is absent or of another class, since the lines below
  // dereference all four pointers.
  ASSERT_TRUE(page && heading && go && keep);
  EXPECT_EQ(page->GetBackgroundColor(), FXBackgroundColor::Content);
  EXPECT_TRUE(page->GetAccentLine());
  EXPECT_EQ(heading->GetPrefferedColor(), FXColorType::Accent);
  EXPECT_EQ(heading->GetParent(), page);
  EXPECT_EQ(go->GetText(), L"Go");
  EXPECT_EQ(go->GetModalResult(), platform::mrOk);
  // The description sets Content on the page alone, so the button must have taken this background
  // from its parent.
  EXPECT_EQ(go->Background(), ThemeManager->SystemColor->GetBackGroundInterior());
  EXPECT_EQ(keep->GetText(), L"Keep data");
  EXPECT_EQ(keep->GetState(), FXCheckBoxState::Checked);
  EXPECT_EQ(keep->GetAnimationStatus(), 100);  // read, not clicked: no animation
}

}  // namespace
}  // namespace vela
