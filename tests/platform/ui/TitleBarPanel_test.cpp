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

// One border above the client area, as at the other edges: no system caption.
void ExpectCaptionAreaInClient(TForm& Form, int ClientHeight) {
  RECT window{}, client{};
  ::GetWindowRect(Form.GetHandle(), &window);
  ::GetClientRect(Form.GetHandle(), &client);
  POINT origin{0, 0};
  ::ClientToScreen(Form.GetHandle(), &origin);
  const int border = origin.x - window.left;
  EXPECT_GT(border, 0);
  EXPECT_EQ(origin.y - window.top, border);
  EXPECT_EQ(client.bottom, ClientHeight);
  EXPECT_EQ(window.bottom - window.top, ClientHeight + 2 * border);
}

TEST(TitleBar, TheCaptionAreaIsClientAreaHoweverTheWindowCameAbout) {
  for (const bool enabledFirst : {true, false}) {
    SCOPED_TRACE(enabledFirst ? "enabled before the window existed" : "enabled on the window");
    TForm form(nullptr);
    form.SetBorderStyle(TFormBorderStyle::bsSingle);
    form.SetBorderIcons({TBorderIcon::biSystemMenu});
    form.SetBounds(100, 100, 300, 200);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    TTitleBar* t = form.GetCustomTitleBar();
    if (enabledFirst) t->SetEnabled(true);
    auto* bar = new TTitleBarPanel(&form);
    bar->SetParent(&form);
    t->SetControl(bar);
    t->SetSystemColors(false);
    t->SetColors({RGBColor(10, 120, 200), RGBColor(10, 120, 200), RGBColor(10, 120, 200)});
    form.HandleNeeded();
    if (!enabledFirst) t->SetEnabled(true);
    form.Show();
    form.Update();
    ExpectCaptionAreaInClient(form, 200);
    // The screen shows the bar's colour just below the frame, where the system caption was.
    RECT window{};
    ::GetWindowRect(form.GetHandle(), &window);
    const int border = form.GetClientOrigin().X - window.left;
    EXPECT_TRUE(PumpUntil([&] { return testing_support::ScreenPixel(window.left + 150, window.top + border + 2) == RGBColor(10, 120, 200); },
                          "the title bar's colour on the screen"));

    // Made again (a border icon more), and moved with a frame change: still no caption.
    form.SetBorderIcons({TBorderIcon::biSystemMenu, TBorderIcon::biMinimize});
    ExpectCaptionAreaInClient(form, 200);
    ::SetWindowPos(form.GetHandle(), nullptr, 160, 140, 0, 0, SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectCaptionAreaInClient(form, 200);
    EXPECT_EQ(form.GetClientOrigin().Y, 140 + border);
  }
}

}  // namespace
}  // namespace platform
