// Fluent's keyboard focus stroke on a real, activated form, read from the screen: after the
// keyboard moves the focus, a 2-pixel outer stroke in the theme's text colour and a 1-pixel
// inner one in its primary colour lie in the 3 pixels outside the control (around the check
// box's box and label, not its whole width), in both themes; a mouse press takes it away.
#include "vela/controls/FocusRing.hpp"

#include <gtest/gtest.h>

#include "platform/ui/Form.hpp"
#include "tests/support/GuiSupport.hpp"
#include "tests/support/ThemeScope.hpp"
#include "tests/support/Waits.hpp"
#include "vela/controls/Button.hpp"
#include "vela/controls/Checkbox.hpp"
#include "vela/forms/Forms.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {
namespace {

using testing_support::PumpUntil;
using testing_support::ScreenPixel;
using testing_support::ThemeScope;

// The focus ring's window among the form's descendants that show, and its rectangle in the
// form's client coordinates.
HWND ShownRing(HWND Form, RECT& Rect) {
  HWND found = nullptr;
  for (HWND w = FindWindowExW(Form, nullptr, L"VelaFocusRing", nullptr); w; w = FindWindowExW(Form, w, L"VelaFocusRing", nullptr))
    if (IsWindowVisible(w)) found = w;
  if (found) {
    GetWindowRect(found, &Rect);
    MapWindowPoints(nullptr, Form, reinterpret_cast<POINT*>(&Rect), 2);
  }
  return found;
}

TEST(FXFocusRing, TwoStrokesInTheThreePixelsOutsideTheControlAfterKeyboardUseInBothThemes) {
  for (const FXDarkSetting mode : {FXDarkSetting::ForceLight, FXDarkSetting::ForceDark}) {
    ThemeScope theme(mode);
    SCOPED_TRACE(mode == FXDarkSetting::ForceDark ? "dark" : "light");
    FXForm form(nullptr);
    form.SetBorderStyle(platform::TFormBorderStyle::bsNone);
    form.SetMicaEffect(false);
    form.SetBounds(60, 60, 420, 160);
    auto* first = new FXButton(&form);
    first->SetParent(&form);
    first->SetBounds(20, 20, 140, 35);
    first->SetTabStop(true);
    auto* box = new FXCheckBox(&form);
    box->SetParent(&form);
    box->SetBounds(20, 90, 380, 30);
    box->SetText(L"Remove leftover program data");
    box->SetTabStop(true);
    form.Show();
    ::SetForegroundWindow(form.GetHandle());
    ASSERT_TRUE(PumpUntil([&] { return form.GetActive(); }, "the form's activation"));
    first->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return first->Focused(); }, "the program's focus"));
    RECT ring{};
    EXPECT_FALSE(ShownRing(form.GetHandle(), ring)) << "a ring before any keyboard use";

    // The keyboard moves the focus to the check box, and back to the button.
    ::PostMessageW(first->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
    ASSERT_TRUE(PumpUntil([&] { return box->Focused() && ShownRing(form.GetHandle(), ring); }, "the check box's ring"));
    // Around the box and its label: 3 pixels outside, and far short of the control's right edge.
    EXPECT_EQ(ring.left, 20 - FXFocusRing::kMargin);
    EXPECT_EQ(ring.top, 90 - FXFocusRing::kMargin);
    EXPECT_EQ(ring.bottom, 120 + FXFocusRing::kMargin);
    EXPECT_LT(ring.right, 20 + 300);
    EXPECT_GT(ring.right, 20 + 150);

    ::PostMessageW(box->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
    ASSERT_TRUE(PumpUntil([&] { return first->Focused() && ShownRing(form.GetHandle(), ring) && ring.top < 50; },
                          "the button's ring"));
    EXPECT_EQ(ring.left, 20 - 3);
    EXPECT_EQ(ring.top, 20 - 3);
    EXPECT_EQ(ring.right, 160 + 3);
    EXPECT_EQ(ring.bottom, 55 + 3);
    // On the screen, at the middle of the button's left edge: the inner stroke right outside
    // the button, the outer one in the two pixels beyond.
    const platform::TPoint origin = form.ClientToScreen({20, 20 + 17});
    const TColor outer = ThemeManager->SystemColor->GetForeGround(), inner = ThemeManager->GetThemePrimaryColor();
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(origin.X - 1, origin.Y) == inner; }, "the inner stroke on the screen"));
    EXPECT_EQ(ScreenPixel(origin.X - 2, origin.Y), outer);
    EXPECT_EQ(ScreenPixel(origin.X - 3, origin.Y), outer);
    EXPECT_NE(ScreenPixel(origin.X - 4, origin.Y), outer) << "the stroke is wider than 3 pixels";

    // A mouse press on the button takes the ring away.
    HWND w = first->GetHandle();
    ::PostMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ::PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(PumpUntil([&] { return !ShownRing(form.GetHandle(), ring); }, "the ring gone after the press"));
  }
}

}  // namespace
}  // namespace vela
