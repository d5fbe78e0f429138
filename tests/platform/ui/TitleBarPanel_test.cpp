// The custom title bar on a real, activated form: the panel paints the colour slots of the
// active and the inactive form and of a hovered button, the close button red under the pointer
// with a smoothed glyph scaled with the DPI, and its close button closes the form.
#include "platform/ui/TitleBarPanel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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
  // The close button is Windows 11's red under the pointer, whatever the slots say.
  EXPECT_EQ(PaintedPixel(*bar, closeLeft + 3, 3), TCustomTitleBarPanel::kCloseHoverColor);
  // Clicking the close button closes the form.
  bool closed = false;
  form.OnClose = [&](TObject*, TCloseAction&) { closed = true; };
  PostClick(bar->GetHandle(), closeLeft + 10, 10);
  ASSERT_TRUE(PumpUntil([&] { return closed; }, "the close after the close button's click"));
  EXPECT_FALSE(form.GetVisible());
}

// A form of 300 x 200 at 96 dpi with the close button and a title bar of 30 pixels.
struct TitledForm {
  TForm Form{nullptr};
  TTitleBarPanel* Bar = nullptr;
  TitledForm() {
    Form.SetBorderStyle(TFormBorderStyle::bsSingle);
    Form.SetBorderIcons({TBorderIcon::biSystemMenu, TBorderIcon::biMinimize});
    Form.SetClientWidth(300);
    Form.SetClientHeight(200);
    Form.GetCustomTitleBar()->SetEnabled(true);
    Bar = new TTitleBarPanel(&Form);
    Bar->SetParent(&Form);
    TTitleBar* t = Form.GetCustomTitleBar();
    t->SetHeight(30);
    t->SetControl(Bar);
    t->SetSystemColors(false);
    t->SetColors({RGBColor(243, 243, 243), RGBColor(243, 243, 243), RGBColor(243, 243, 243)});
    t->ButtonHoverBackgroundColor = RGBColor(220, 220, 220);
    t->ButtonForegroundColor = t->ButtonHoverForegroundColor = t->ButtonInactiveForegroundColor = RGBColor(26, 27, 27);
    t->ButtonInactiveBackgroundColor = RGBColor(243, 243, 243);
    t->Changed();
  }
  TRect Close() const { return Bar->ButtonRects().front().second; }
};

// The box around the pixels of a rectangle of the bitmap that differ from its corner, and the
// colours they have.
struct Glyph {
  TRect Box{10000, 10000, -1, -1};
  std::set<TColor> Colours;
};
Glyph GlyphIn(TBitmap& Bitmap, const TRect& R) {
  Glyph g;
  const TColor back = Bitmap.GetCanvas().GetPixel(R.Left + 1, R.Top + 1);
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) {
      const TColor c = Bitmap.GetCanvas().GetPixel(x, y);
      if (c == back) continue;
      g.Colours.insert(c);
      g.Box = TRect{std::min(g.Box.Left, x), std::min(g.Box.Top, y), std::max(g.Box.Right, x + 1), std::max(g.Box.Bottom, y + 1)};
    }
  return g;
}

TEST(TitleBar, TheCloseButtonIsRedUnderThePointerAndPressedLighter) {
  TitledForm f;
  f.Form.Show();
  ::SetForegroundWindow(f.Form.GetHandle());
  ::SetActiveWindow(f.Form.GetHandle());
  ASSERT_TRUE(PumpUntil([&] { return f.Form.GetActive(); }, "the form's activation"));
  const TRect close = f.Close(), minimize = f.Bar->ButtonRects().back().second;
  const int cy = close.Top + 3;
  // The other buttons take the hover slot.
  ::SendMessageW(f.Bar->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(minimize.Left + 10, 10));
  EXPECT_EQ(PaintedPixel(*f.Bar, minimize.Left + 3, 3), RGBColor(220, 220, 220));
  EXPECT_EQ(PaintedPixel(*f.Bar, close.Left + 3, cy), RGBColor(243, 243, 243));
  ::SendMessageW(f.Bar->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(close.Left + 10, 10));
  EXPECT_EQ(PaintedPixel(*f.Bar, close.Left + 3, cy), RGBColor(0xC4, 0x2B, 0x1C));
  ::SendMessageW(f.Bar->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.Left + 10, 10));
  EXPECT_EQ(PaintedPixel(*f.Bar, close.Left + 3, cy), RGBColor(0xC8, 0x40, 0x31));
  // The glyph on the red is white: its strokes' middle is much lighter than the red.
  const std::unique_ptr<TBitmap> pressed = testing_support::PaintedBitmap(*f.Bar);
  const std::set<TColor> glyph = GlyphIn(*pressed, close).Colours;
  EXPECT_TRUE(std::any_of(glyph.begin(), glyph.end(), [](TColor c) { return GreenOf(c) > 180 && BlueOf(c) > 180; }))
      << "no white in the glyph";
  ::SendMessageW(f.Bar->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(close.Right + 10, 10));
}

TEST(TitleBar, TheCaptionGlyphsAreSmoothAndScaleWithTheDpi) {
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(testing::Message() << dpi << " dpi");
    TitledForm f;
    f.Form.ScaleToDpi(dpi);
    EXPECT_EQ(f.Close().Width(), ::MulDiv(46, dpi, 96));
    const std::unique_ptr<TBitmap> painted = testing_support::PaintedBitmap(*f.Bar);
    const Glyph close = GlyphIn(*painted, f.Close());
    // The cross is 10 pixels at 96 dpi (its smoothed ends may touch one more), and scales.
    const int size = ::MulDiv(10, dpi, 96);
    EXPECT_GE(close.Box.Width(), size);
    EXPECT_LE(close.Box.Width(), size + 2);
    EXPECT_GE(close.Box.Height(), size);
    EXPECT_LE(close.Box.Height(), size + 2);
    // Centred in the button.
    EXPECT_NEAR((close.Box.Left + close.Box.Right) / 2.0, (f.Close().Left + f.Close().Right) / 2.0, 1.0);
    // Smoothed: shades between the glyph's colour and the bar's along its edges.
    EXPECT_GT(close.Colours.size(), 2u);
    // Two pixels wide at 192 dpi: the strokes' middle is the glyph's colour itself.
    if (dpi == 192) {
      EXPECT_TRUE(close.Colours.count(RGBColor(26, 27, 27))) << "no pixel in the colour of the glyph";
    }
  }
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
