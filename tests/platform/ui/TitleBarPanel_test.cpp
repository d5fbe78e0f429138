// The custom title bar on a real, activated form: the panel paints the colour slots of the
// active and the inactive form and of a hovered button, and its close button closes the form.
#include "platform/ui/TitleBarPanel.hpp"

#include <gtest/gtest.h>

#include "platform/ui/Form.hpp"
#include "tests/support/GuiSupport.hpp"
#include "tests/support/Waits.hpp"

namespace platform {
namespace {

using testing_support::PaintedPixel;
using testing_support::PostClick;
using testing_support::PumpUntil;

TEST(TitleBar, TheTitleBarPanelPaintsTheColourSlots) {
  TForm form(nullptr);
  form.SetBorderStyle(TFormBorderStyle::bsSingle);
  form.SetBorderIcons({TBorderIcon::biSystemMenu});
  form.SetClientWidth(300);
  form.SetClientHeight(200);
  const int outer = form.GetHeight();
  form.GetCustomTitleBar()->SetEnabled(true);
  EXPECT_EQ(form.GetClientHeight(), 200);  // the caption area became client area: the frame shrank
  EXPECT_LT(form.GetHeight(), outer);
  auto* bar = new TTitleBarPanel(&form);
  bar->SetParent(&form);
  TTitleBar* t = form.GetCustomTitleBar();
  t->SetHeight(30);
  t->SetControl(bar);
  t->SetSystemColors(false);
  t->BackgroundColor = RGBColor(10, 20, 30);
  t->InactiveBackgroundColor = RGBColor(40, 50, 60);
  t->ButtonInactiveBackgroundColor = RGBColor(70, 80, 90);
  t->ButtonHoverBackgroundColor = RGBColor(200, 0, 0);
  t->ButtonBackgroundColor = RGBColor(0, 200, 0);
  t->Changed();
  EXPECT_EQ(bar->GetBoundsRect(), (TRect{0, 0, form.GetClientWidth(), 30}));
  const int closeLeft = bar->GetWidth() - TCustomTitleBarPanel::kButtonWidth;
  EXPECT_EQ(PaintedPixel(*bar, 20, 3), RGBColor(40, 50, 60));           // inactive
  EXPECT_EQ(PaintedPixel(*bar, closeLeft + 3, 3), RGBColor(70, 80, 90));

  form.Show();
  ::SetForegroundWindow(form.GetHandle());
  ::SetActiveWindow(form.GetHandle());
  ASSERT_TRUE(PumpUntil([&] { return form.GetActive(); }, "the form's activation"));
  EXPECT_EQ(PaintedPixel(*bar, 20, 3), RGBColor(10, 20, 30));
  EXPECT_EQ(PaintedPixel(*bar, closeLeft + 3, 3), RGBColor(0, 200, 0));
  ::SendMessageW(bar->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(closeLeft + 10, 10));
  EXPECT_EQ(PaintedPixel(*bar, closeLeft + 3, 3), RGBColor(200, 0, 0));  // hovered close button
  // Clicking the close button closes the form.
  bool closed = false;
  form.OnClose = [&](TObject*, TCloseAction&) { closed = true; };
  PostClick(bar->GetHandle(), closeLeft + 10, 10);
  ASSERT_TRUE(PumpUntil([&] { return closed; }, "the close after the close button's click"));
  EXPECT_FALSE(form.GetVisible());
}

}  // namespace
}  // namespace platform
