// The Fluent form and tooltips on real windows: the theme fade and its report, colours at
// once when hidden or without animation, themed components reached, the smoke overlay,
// the title-bar panels, and the tooltip classes with their colours and size.
#include "vela/forms/Forms.hpp"

#include <gtest/gtest.h>

#include "platform/ui/Application.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/streaming/Streaming.hpp"
#include "tests/support/GuiSupport.hpp"
#include "vela/controls/ToolTip.hpp"
#include "vela/theme/ThemeManager.hpp"
#include "tests/support/Waits.hpp"

namespace vela {
namespace {

using testing_support::PumpFor;
using testing_support::PumpUntil;

// Stands in for a themed control without being a window: it is a plain component owned by the form
// that also implements FXControl. Its counter shows that the form finds its themed parts among the
// components it owns, since this part has no parent or handle to be found by.
class ThemedPart : public platform::TComponent, public FXControl {
 public:
  using TComponent::TComponent;
  bool IsContainer() override { return false; }
  void UpdateTheme(bool) override { ++Updates; }
  TColor Background() override { return 0; }
  int Updates = 0;
};

// Both helpers read the palette from the ThemeManager when called, so expectations follow the
// current colour set; the literal 0x202020 further down pins the actual number for the dark one.
TColor DarkBack() { return ThemeManager->SystemColorSet->GetDarkBackGround(); }
TColor LightBack() { return ThemeManager->SystemColorSet->GetLightBackGround(); }

// The theme mode belongs to the global ThemeManager, not to the form. The test therefore forces
// the light theme before it builds the form, which makes the later switch to dark a real change,
// and it goes back to Auto at the end.
TEST(FXForm, ThemeChangesFadeWhenShownAndApplyAtOnceOtherwise) {
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
  FXForm form(nullptr);
  auto* part = new ThemedPart(&form);
  std::vector<FXThemeType> reports;
  form.OnThemeChange = [&](platform::TObject*, FXThemeType t, bool, TColor) { reports.push_back(t); };
  EXPECT_EQ(form.GetColor(), LightBack());
  EXPECT_TRUE(form.GetAlphaBlend());
  EXPECT_EQ(form.GetAlphaBlendValue(), 251);

  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark);  // hidden: at once
  EXPECT_EQ(form.GetColor(), DarkBack());
  EXPECT_EQ(DarkBack(), 0x202020u);
  // The part was added after the form was built, so one change of the theme must give exactly one
  // update; a second one would mean that the form handles the same change twice.
  EXPECT_EQ(part->Updates, 1);
  // The tooltip class is a global of the platform, so it too has to switch with the theme, from
  // the light class to the dark one and back below.
  EXPECT_EQ(platform::HintWindowClass, &FXDarkTooltip::StaticClass());
  // A direct UpdateTheme call reports Redraw, while a change that comes through the ThemeManager
  // reports AppTheme. With one call of each kind the list holds exactly two entries, in that
  // order.
  form.UpdateTheme(true);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], FXThemeType::AppTheme);
  EXPECT_EQ(reports[1], FXThemeType::Redraw);

  form.Show();
  // The wait pumps messages until the dark background is in place, so the next switch starts from
  // a known colour.
  EXPECT_TRUE(PumpUntil([&] { return form.GetColor() == DarkBack(); }, "the dark background"));
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);  // shown: the fade takes over
  // Right after the switch the background is still the old one, although the report and the
  // tooltip class have already moved to the light theme. Code that reacts to OnThemeChange can
  // thus run before the fade has reached the new colour.
  EXPECT_EQ(form.GetColor(), DarkBack());
  EXPECT_EQ(reports.back(), FXThemeType::AppTheme);
  EXPECT_EQ(platform::HintWindowClass, &FXLightTooltip::StaticClass());
  EXPECT_TRUE(PumpUntil([&] { return form.GetColor() == LightBack(); }, "the fade to the light background"));

  // The form is still visible here, so it is the switched-off animation alone that makes the
  // colour change without pumping. The title bar's colour has to change in the same step as the
  // form's.
  form.SetAllowThemeChangeAnimation(false);
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark);
  EXPECT_EQ(form.GetColor(), DarkBack());
  EXPECT_EQ(form.GetCustomTitleBar()->BackgroundColor, DarkBack());
  ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

// Follows the overlay through one full cycle: shown, faded out and shown again. The size limits
// are read through a real window message, as Windows asks for them when a window is being sized.
TEST(FXForm, SmokeOverlayFreezesTheSizeAndRefusesClosing) {
  FXForm form(nullptr);
  form.SetBounds(10, 10, 300, 200);
  form.Show();
  form.SetSmokeEffect(true);
  // The pointer is kept for the whole test, so the form must hide and reuse this one overlay
  // object; creating a new one per use would leave the pointer dangling.
  platform::TForm* smoke = form.GetSmoke();
  EXPECT_TRUE(smoke->GetVisible());
  EXPECT_EQ(smoke->GetAlphaBlendValue(), 150);
  EXPECT_FALSE(smoke->CloseQuery());
  // Zeroed first, so a handler that writes nothing leaves 0 and fails the checks. A smallest width
  // and a largest height equal to the current size leave no room to drag in those directions.
  MINMAXINFO info{};
  ::SendMessageW(form.GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, form.GetWidth());
  EXPECT_EQ(info.ptMaxTrackSize.y, form.GetHeight());

  // Switching off twice in a row must be harmless: the repeated call may neither bring the overlay
  // back nor leave it refusing to close.
  form.SetSmokeEffect(false);
  form.SetSmokeEffect(false);
  EXPECT_TRUE(PumpUntil([&] { return !smoke->GetVisible(); }, "the smoke overlay's fade out"));
  PumpFor(2000);  // lets the second fade end too
  EXPECT_FALSE(smoke->GetVisible());
  EXPECT_TRUE(smoke->CloseQuery());
  // The alpha has to be back at 150 after a fade out, or an overlay shown a second time would stay
  // as faint as the fade left it.
  form.SetSmokeEffect(true);
  EXPECT_EQ(smoke->GetAlphaBlendValue(), 150);
}

TEST(FXForm, TitleBarUsesTheFirstPanelAndReportsTheLastHeight) {
  FXForm plain(nullptr);
  // The form's constructor has already made a panel and linked it to the title bar before anything
  // is added.
  ASSERT_NE(plain.GetTitleBarPanel(), nullptr);
  EXPECT_EQ(plain.GetCustomTitleBar()->GetControl(), plain.GetTitleBarPanel());
  // A later panel changes the reported height to 44 but does not take over as the title bar's
  // control, which stays the first panel even after Show.
  auto* second = new platform::TTitleBarPanel(&plain);
  second->SetParent(&plain);
  second->SetHeight(44);
  EXPECT_EQ(plain.GetTitlebarHeight(), 44);
  plain.Show();
  EXPECT_TRUE(plain.GetCustomTitleBar()->GetEnabled());
  EXPECT_FALSE(plain.GetCustomTitleBar()->GetSystemColors());
  EXPECT_EQ(plain.GetCustomTitleBar()->GetControl(), plain.GetTitleBarPanel());

  // Both rectangles are taken after Show, because they describe the real window. Full screen
  // replaces the border style, so leaving it must restore the style, the outer bounds and the
  // client area together.
  const TRect before = plain.GetBoundsRect();
  const TRect client = plain.GetClientRect();
  plain.SetFullScreen(true);
  EXPECT_EQ(plain.GetBorderStyle(), platform::TFormBorderStyle::bsNone);
  plain.SetFullScreen(false);
  EXPECT_EQ(plain.GetBoundsRect(), before);
  EXPECT_EQ(plain.GetBorderStyle(), platform::TFormBorderStyle::bsSizeable);
  // Back from full screen the caption area is the title bar's again: one border above the client.
  EXPECT_EQ(plain.GetClientRect(), client);
  EXPECT_EQ(plain.GetClientOrigin().Y - plain.GetTop(), plain.GetClientOrigin().X - plain.GetLeft());
}

// A form class with its own streamed layout. Its base constructor has finished by the time the
// text is read, so the reader meets a form that already holds the panel made by FXForm.
class DescribedForm : public FXForm {
  PLATFORM_CLASS(DescribedForm, FXForm)

 public:
  // The description is read after FXForm's own set-up, as a derived form reads its own.
  explicit DescribedForm(platform::TComponent* AOwner) : FXForm(AOwner) {
    // The text sets the border, the client size and a 22 pixel high panel. The object's name has
    // to match the field registered below, as that is how the pointer gets filled in.
    platform::ReadComponentText(LR"(object DescribedForm: DescribedForm
  BorderStyle = bsSingle
  BorderIcons = [biSystemMenu]
  ClientWidth = 400
  ClientHeight = 300
  object TitleBarPanel1: TTitleBarPanel
    Left = 0
    Top = 0
    Width = 400
    Height = 22
  end
end
)",
                                this);
  }
  // The nullptr is assigned after the base constructor and before this class's constructor body.
  // Reading the description in the body therefore keeps the pointer; had it been read inside the
  // base constructor, this initialiser would wipe it.
  platform::TTitleBarPanel* TitleBarPanel1 = nullptr;
};
PLATFORM_CLASS_INFO(DescribedForm) { c.Field(L"TitleBarPanel1", &DescribedForm::TitleBarPanel1); }

// FXForm makes a panel of its own, so reading a second one from the description could leave two.
// The test wants a single panel, shared by the field, the form and the title bar.
TEST(FXForm, ADescribedTitleBarPanelIsTheOneTitleBarAtItsDesignedHeight) {
  DescribedForm form(nullptr);
  ASSERT_NE(form.TitleBarPanel1, nullptr);
  form.Show();
  int panels = 0;
  // Counts direct children by their run-time type, so a leftover panel is found whatever its name
  // or position.
  for (int i = 0; i < form.GetControlCount(); ++i)
    panels += dynamic_cast<platform::TCustomTitleBarPanel*>(form.GetControl(i)) ? 1 : 0;
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(form.GetTitleBarPanel(), form.TitleBarPanel1);
  EXPECT_EQ(form.GetCustomTitleBar()->GetControl(), form.TitleBarPanel1);
  EXPECT_EQ(form.TitleBarPanel1->GetBoundsRect(), (TRect{0, 0, 400, 22}));
  EXPECT_EQ(form.GetTitlebarHeight(), 22);
  // The client area keeps its designed 400 x 300; the panel lies inside it and adds nothing to its
  // height.
  EXPECT_EQ(form.GetClientRect(), (TRect{0, 0, 400, 300}));
}

TEST(FXTooltip, ColoursAndSizeOfBothThemes) {
  struct Case {
    bool dark;
    TColor back, border, text;
  };
  // One row per theme, with the colours in the order of the fields: background, border, text. The
  // light text 0x202020 is the dark background and the other way round, so swapped themes would
  // show up at once.
  for (const Case& c : {Case{false, 0xF3F3F3, 0xFBFBFB, 0x202020}, Case{true, 0x202020, 0x2B2B2B, 0xF3F3F3}}) {
    std::unique_ptr<FXCustomTooltip> tip;
    if (c.dark) tip = std::make_unique<FXDarkTooltip>(nullptr);
    else tip = std::make_unique<FXLightTooltip>(nullptr);
    EXPECT_EQ(tip->BackColor, c.back);
    EXPECT_EQ(tip->BorderColor, c.border);
    // The text is measured with the tooltip's own font on a separate bitmap, so the expected size
    // follows whichever font the machine supplies.
    platform::TBitmap probe(10, 10);
    probe.GetCanvas().SetFont(*tip->GetFont());
    const platform::TSize text = probe.GetCanvas().TextExtent(L"Uninstall");
    // A limit of 1000 pixels is far wider than the word, so the text stays on one line. The
    // rectangle is the text plus a fixed margin: a text of 50 x 13 would give 68 x 27.
    const TRect r = tip->CalcHintRect(1000, L"Uninstall", nullptr);
    EXPECT_EQ(r.Width(), text.cx + 18);
    EXPECT_EQ(r.Height(), text.cy + 14);

    tip->SetText(L"Uninstall");
    tip->SetBounds(0, 0, r.Width(), r.Height());
    platform::TBitmap shown(r.Width(), r.Height());
    // Paints straight into a bitmap, so no tooltip has to appear on screen. At half height, column
    // 0 must show the border and column 3 the background before the text begins.
    tip->PaintTo(shown.GetCanvas().GetHandle());
    EXPECT_EQ(shown.GetCanvas().GetPixel(0, r.Height() / 2), c.border);
    EXPECT_EQ(shown.GetCanvas().GetPixel(3, r.Height() / 2), c.back);
    EXPECT_TRUE(testing_support::AnyPixel(shown.GetCanvas(), TRect{0, 0, r.Width(), r.Height()}, c.text));
  }
}

}  // namespace
}  // namespace vela
