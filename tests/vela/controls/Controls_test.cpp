// The buffered control bases on real windows: backgrounds built from earlier siblings'
// buffers, opacity, the state machine, and the focus line for keyboard focus only.
#include "vela/controls/Controls.hpp"

#include <gtest/gtest.h>

#include "platform/ui/Application.hpp"
#include "platform/ui/Form.hpp"
#include "tests/support/Waits.hpp"

namespace vela {
namespace {

using platform::TBitmap;

// Renders its background, then (when Fill is set) covers it with Fill.
class Swatch : public FXWindowsControl {
 public:
  Swatch(platform::TWinControl* parent, TRect bounds, TColor color, TColor fill = platform::clNone)
      : FXWindowsControl(parent), Fill(fill) {
    FAutoFocusLine = true;
    SetColor(color);
    SetBoundsRect(bounds);
    if (parent) SetParent(parent);
  }
  TColor Fill;
  int Renders = 0, StateChanges = 0;
  TColor BufferPixel(int x, int y) { return GetBufferCanvas().GetPixel(x, y); }

 protected:
  void PaintBuffer() override {
    ++Renders;
    DrawBackground();
    if (Fill == platform::clNone) return;
    GetBufferCanvas().GetBrush().SetColor(Fill);
    GetBufferCanvas().FillRect(TRect{0, 0, GetWidth(), GetHeight()});
  }
  void InteractionStateChanged(FXControlState) override { ++StateChanges; }
};

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

TEST(FXWindowsControl, TransparentBackgroundShowsOnlyEarlierSiblings) {
  platform::TForm form(nullptr);
  form.SetBounds(0, 0, 200, 200);
  auto* lower = new Swatch(&form, TRect{0, 0, 40, 40}, kGreen, kRed);
  auto* upper = new Swatch(&form, TRect{20, 20, 60, 60}, kBlue);
  lower->Invalidate();  // re-renders upper too, through Paint's chain or explicitly below
  upper->Invalidate();
  EXPECT_EQ(upper->BufferPixel(5, 5), kRed);     // over the earlier sibling
  EXPECT_EQ(upper->BufferPixel(30, 30), kBlue);  // its own colour elsewhere

  // Created first, the same control shows only its own colour under the later one.
  platform::TForm other(nullptr);
  auto* first = new Swatch(&other, TRect{20, 20, 60, 60}, kBlue);
  auto* later = new Swatch(&other, TRect{0, 0, 40, 40}, kGreen, kRed);
  later->Invalidate();
  first->Invalidate();
  EXPECT_EQ(first->BufferPixel(5, 5), kBlue);

  // Not transparent: a flat fill.
  upper->SetTransparent(false);
  EXPECT_EQ(upper->BufferPixel(5, 5), kBlue);

  // A painted lower control has the transparent ones above it re-render, and the chain ends.
  upper->SetTransparent(true);
  auto* top = new Swatch(&form, TRect{30, 30, 80, 80}, kGreen);
  const int before = top->Renders;
  form.HandleNeeded();
  TBitmap painted(200, 200);
  lower->PaintTo(painted.GetCanvas().GetHandle());
  EXPECT_GT(top->Renders, before);
  EXPECT_EQ(top->BufferPixel(5, 5), kRed);  // lower's red, seen through upper
}

TEST(FXWindowsControl, OpacityBlendsTheBufferOverTheBackground) {
  platform::TForm form(nullptr);
  for (auto [opacity, expected] : {std::pair{255, kRed}, std::pair{0, kBlue}}) {
    auto* c = new Swatch(&form, TRect{0, 0, 30, 30}, kBlue, kRed);
    c->SetTransparent(false);  // the earlier swatch lies underneath
    c->SetOpacity(static_cast<std::uint8_t>(opacity));
    c->Invalidate();
    TBitmap shown(30, 30);
    c->PaintTo(shown.GetCanvas().GetHandle());
    EXPECT_EQ(shown.GetCanvas().GetPixel(15, 15), expected) << opacity;
  }
}

TEST(FXWindowsControl, WithoutParentAndStateChanges) {
  Swatch orphan(nullptr, TRect{0, 0, 30, 30}, kBlue, kRed);
  orphan.Invalidate();
  EXPECT_EQ(orphan.Renders, 0);

  orphan.SetState(FXControlState::Hover);
  orphan.SetState(FXControlState::Hover);
  EXPECT_EQ(orphan.StateChanges, 1);
  orphan.SetState(FXControlState::Hover, true);
  EXPECT_EQ(orphan.StateChanges, 2);
  orphan.SetState(FXControlState::Press, false, false);
  EXPECT_EQ(orphan.GetPreviousInteraction(), FXControlState::Hover);
  orphan.SetState(FXControlState::None);
  EXPECT_EQ(orphan.GetPreviousInteraction(), FXControlState::Press);
}

using testing_support::PumpUntil;

TEST(FXWindowsControl, FocusLineOnlyAfterKeyboardUseNotForTheProgramsFocusOrAMousePress) {
  platform::TForm form(nullptr);
  form.SetBounds(50, 50, 200, 120);
  auto* keyboard = new Swatch(&form, TRect{10, 10, 60, 40}, kBlue);
  auto* mouse = new Swatch(&form, TRect{80, 10, 130, 40}, kBlue);
  form.Show();
  ASSERT_TRUE(PumpUntil([&] { return form.GetActive(); }, "the form's activation"));
  // Focus given by the program shows no line until the keyboard is used in the window.
  mouse->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return mouse->Focused(); }, "the program's focus"));
  EXPECT_FALSE(mouse->IsFocusLineVisible());
  keyboard->SetTabStop(true);
  ::PostMessageW(mouse->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  ASSERT_TRUE(PumpUntil([&] { return keyboard->Focused(); }, "the keyboard focus"));
  EXPECT_TRUE(keyboard->IsFocusLineVisible());

  HWND w = mouse->GetHandle();
  ::PostMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ::PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ::PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(PumpUntil([&] { return mouse->Focused() && mouse->GetInteraction() == FXControlState::Hover; },
                        "the focus and hover after the press"));
  EXPECT_TRUE(mouse->Focused());
  EXPECT_FALSE(mouse->IsFocusLineVisible());
  EXPECT_FALSE(keyboard->IsFocusLineVisible());
  EXPECT_EQ(mouse->GetPreviousInteraction(), FXControlState::Press);
}

}  // namespace
}  // namespace vela
