// The Fluent check box on real windows: its states and the order clicks visit them, the
// check mark drawing itself stroke by stroke (sampled from the buffer part way through),
// the grey disabled box that ignores clicks, and the hand pointer over the glyph only.
#include "vela/controls/Checkbox.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Form.hpp"
#include "tests/support/GuiSupport.hpp"
#include "vela/controls/Button.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {
namespace {

using S = FXCheckBoxState;
using testing_support::CountPixels;
using testing_support::PostClick;
using testing_support::PumpFor;
using testing_support::PumpUntil;

FXCheckBox* MakeBox(platform::TWinControl* Parent) {
  auto* box = new FXCheckBox(Parent);
  box->SetParent(Parent);
  return box;
}

// Pixels of Color inside R of the box's buffer.
int CountIn(FXCheckBox& Box, const TRect& R, TColor Color) { return CountPixels(Box.GetBuffer().GetCanvas(), R, Color); }

TEST(FXCheckBox, StatesAndToggleOrder) {
  platform::TForm form(nullptr);
  FXCheckBox* box = MakeBox(&form);
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(box->GetState(), S::Unchecked);
  EXPECT_EQ(box->GetText(), L"Fluent Checkbox");
  EXPECT_EQ(box->GetWidth(), 180);
  EXPECT_EQ(box->GetHeight(), 30);
  std::vector<S> seen;
  box->OnChange = [&](platform::TObject*) { seen.push_back(box->GetState()); };

  for (int i = 0; i < 3; ++i) box->Toggle();
  EXPECT_EQ(seen, (std::vector<S>{S::Checked, S::Unchecked, S::Checked}));

  seen.clear();
  box->SetAllowGrayed(true);
  for (int i = 0; i < 3; ++i) box->Toggle();
  EXPECT_EQ(seen, (std::vector<S>{S::Grayed, S::Unchecked, S::Checked}));
  box->SetState(S::Grayed);
  EXPECT_TRUE(box->GetChecked());  // grayed reads as checked

  // Without AllowGrayed a grayed box unchecks on the next toggle; switching AllowGrayed off
  // while grayed unchecks it without an OnChange.
  seen.clear();
  box->SetAllowGrayed(false);
  EXPECT_EQ(box->GetState(), S::Unchecked);
  EXPECT_TRUE(seen.empty());
  box->SetState(S::Grayed);
  box->Toggle();
  EXPECT_EQ(box->GetState(), S::Unchecked);

  // A grayed box set to checked jumps to the finished mark; from unchecked it animates.
  box->SetState(S::Grayed);
  box->SetChecked(true);
  EXPECT_EQ(box->GetAnimationStatus(), 100);
  box->SetChecked(false);
  box->SetChecked(true);
  EXPECT_EQ(box->GetAnimationStatus(), 0);
}

TEST(FXCheckBox, ClicksKeysAndTheDisabledBox) {
  platform::TForm form(nullptr);
  form.SetBounds(40, 40, 300, 200);
  FXCheckBox* box = MakeBox(&form);
  box->SetAnimationEnabled(false);
  form.Show();
  PostClick(box->GetHandle(), 10, 15);
  EXPECT_TRUE(PumpUntil([&] { return box->GetChecked(); }, "a click to check the box"));

  // Pressed, released outside: nothing.
  HWND w = box->GetHandle();
  ::PostMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(10, 15));
  ::PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 15));
  ::PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(250, 15));
  PumpFor(100);
  EXPECT_TRUE(box->GetChecked());

  ::PostMessageW(w, WM_CHAR, L' ', 0);
  EXPECT_TRUE(PumpUntil([&] { return !box->GetChecked(); }, "Space to uncheck the box"));
  // Enter is the form's default button's: it can never change the choice unseen.
  auto* ok = new FXButton(&form);
  ok->SetParent(&form);
  ok->SetBounds(10, 60, 100, 35);
  ok->SetDefault(true);
  int presses = 0;
  ok->OnClick = [&](platform::TObject*) { ++presses; };
  ::PostMessageW(w, WM_KEYDOWN, VK_RETURN, 1);
  ::PostMessageW(w, WM_CHAR, L'\r', 1);
  EXPECT_TRUE(PumpUntil([&] { return presses == 1; }, "Enter on the box to press the default button"));
  PumpFor(100);
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(presses, 1);
  ::PostMessageW(w, WM_CHAR, L' ', 0);
  EXPECT_TRUE(PumpUntil([&] { return box->GetChecked(); }, "Space to check the box"));

  box->SetEnabled(false);
  EXPECT_EQ(box->GetIconAccentColors().GetNone(), 0x808080u);
  EXPECT_EQ(box->GetDrawColors().GetForeGround(), 0x808080u);
  EXPECT_GT(CountIn(*box, box->GetTextRect(), 0x808080), 0);  // grey text
  EXPECT_EQ(CountIn(*box, box->GetTextRect(), ThemeManager->SystemColor->GetForeGround()), 0);
  PostClick(box->GetHandle(), 10, 15);
  ::PostMessageW(w, WM_CHAR, L' ', 0);
  PumpFor(100);
  EXPECT_EQ(box->GetState(), S::Checked);
}

TEST(FXCheckBox, HandPointerOverTheGlyphOnly) {
  platform::TForm form(nullptr);
  FXCheckBox* box = MakeBox(&form);
  const TRect icon = box->GetIconRect();
  EXPECT_EQ(icon.Left, 0);
  EXPECT_EQ(box->GetTextRect().Left, icon.Right + box->GetTextSpacing());
  box->MouseMove({}, icon.Right / 2, 10);
  EXPECT_EQ(box->GetCursor(), platform::crDefault);  // off at creation
  box->SetAutomaticCursorPointer(true);
  box->MouseMove({}, icon.Right / 2, 10);
  EXPECT_EQ(box->GetCursor(), platform::crHandPoint);
  box->MouseMove({}, icon.Right + 20, 10);
  EXPECT_EQ(box->GetCursor(), platform::crDefault);
}

// The strokes are drawn in the box's background colour. Over the accent body of a button
// created before the box (a transparent box shows earlier siblings beneath it) they stand
// out whatever the icon font draws; the first stroke lies left of its end point P2, the
// second right of it.
TEST(FXCheckBox, CheckMarkDrawsItsStrokesInTurn) {
  platform::TForm form(nullptr);
  form.SetBounds(40, 40, 300, 200);
  auto* under = new FXButton(&form);
  under->SetParent(&form);
  under->SetAnimation(false);
  under->SetButtonKind(FXButtonKind::Accent);
  under->SetShowText(false);
  under->SetBounds(10, 10, 180, 60);
  FXCheckBox* box = MakeBox(&form);
  box->SetBounds(10, 10, 180, 60);
  form.Show();
  const TRect icon = box->GetIconRect();
  const TColor stroke = box->GetDrawColors().GetBackGround();
  ASSERT_NE(under->GetBuffer().GetCanvas().GetPixel(icon.Left + icon.Width() / 2, 30), stroke);
  const int W = icon.Width(), P2X = icon.Left + W / 2 - W / 12;
  // Stroke pixels in the band around the mark's height, left and right of P2.
  auto strokes = [&] {
    const int top = icon.Top + icon.Height() / 2 - W / 2;
    return std::pair{CountIn(*box, TRect{icon.Left + 2, top, P2X - 1, top + W}, stroke),
                     CountIn(*box, TRect{P2X + 2, top, icon.Right - 2, top + W}, stroke)};
  };
  box->SetChecked(true);
  ASSERT_EQ(box->GetAnimationStatus(), 0);
  const auto start = strokes();
  EXPECT_TRUE(PumpUntil([&] { return box->GetAnimationStatus() >= 30; }, "the check mark's first stroke"));
  const auto first = strokes();
  EXPECT_TRUE(PumpUntil([&] { return box->GetAnimationStatus() >= 80; }, "the check mark's second stroke"));
  const auto second = strokes();
  EXPECT_TRUE(PumpUntil([&] { return box->GetAnimationStatus() == 100; }, "the finished check mark"));
  const auto done = strokes();
  EXPECT_EQ(start.second, 0);
  EXPECT_GT(first.first, start.first);   // the first stroke grows
  EXPECT_EQ(first.second, 0);            // the second has not begun
  EXPECT_GT(second.second, 0);
  EXPECT_GT(done.second, second.second);
  EXPECT_EQ(done.first, second.first);   // the first stroke was complete at half time
}

}  // namespace
}  // namespace vela
