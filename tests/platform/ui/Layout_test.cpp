// Align with margins and anchors lay children out as the platform does, also after the
// parent is resized; Tab moves the focus in tab order.
#include <gtest/gtest.h>

#include "platform/ui/Form.hpp"
#include "platform/ui/Panel.hpp"

namespace platform {
namespace {

// Child panels are placed by alignment or anchors in a form of known size, the form is resized,
// and the new rectangles are compared with worked-out values. The two tables drive parametrised
// tests, and the plain tests cover stacking, a resize by the system and keyboard focus. Most forms
// have no border, so their bounds are also their client area and the expected numbers need no
// allowance for a frame.
struct AlignCase {
  const char* name;
  TAlign align;
  bool margins;
  TRect expected;           // in a 300 x 200 client area, after a 60-high top panel
  TRect expectedResized;    // after the client grows to 400 x 260
};

class Align : public testing::TestWithParam<AlignCase> {};

TEST_P(Align, PlacesTheChildInWhatIsLeft) {
  const AlignCase c = GetParam();
  TForm form(nullptr);
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(0, 0, 300, 200);
  auto* top = new TPanel(&form);
  top->SetHeight(60);
  top->SetAlign(TAlign::alTop);
  top->SetParent(&form);
  auto* child = new TPanel(&form);
  // The size matters even for aligned children: left and right keep the width of 50, top and
  // bottom keep the height of 40, and the other dimension is stretched.
  child->SetBounds(10, 70, 50, 40);
  child->SetAlignWithMargins(c.margins);
  // In the order left, top, right, bottom. A client-aligned child in the area from (0, 60) to
  // (300, 200) thus gets (8, 63) to (296, 195).
  child->GetMargins()->SetMargins(8, 3, 4, 5);
  child->SetAlign(c.align);
  child->SetParent(&form);
  EXPECT_EQ(top->GetBoundsRect(), (TRect{0, 0, 300, 60}));
  EXPECT_EQ(child->GetBoundsRect(), c.expected);
  form.SetBounds(0, 0, 400, 260);
  EXPECT_EQ(child->GetBoundsRect(), c.expectedResized);
  // A changed margin lays the child out again.
  if (c.margins && c.align != TAlign::alNone) {
    child->GetMargins()->SetLeft(0);
    // A right-aligned child is placed from the right edge, 400 - 4 - 50 = 346, so its left margin
    // doesn't move it. The others start at the left edge and go to 0.
    EXPECT_EQ(child->GetLeft(), c.align == TAlign::alRight ? c.expectedResized.Left : 0);
  }
}

// RightWithMargins ends at 300 - 4 = 296 and starts 50 before that, at 246. None keeps its
// designed rectangle in both sizes, since margins count only for aligned children.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Align,
    testing::Values(AlignCase{"Top", TAlign::alTop, false, {0, 60, 300, 100}, {0, 60, 400, 100}},
                    AlignCase{"Bottom", TAlign::alBottom, false, {0, 160, 300, 200}, {0, 220, 400, 260}},
                    AlignCase{"Left", TAlign::alLeft, false, {0, 60, 50, 200}, {0, 60, 50, 260}},
                    AlignCase{"Right", TAlign::alRight, false, {250, 60, 300, 200}, {350, 60, 400, 260}},
                    AlignCase{"Client", TAlign::alClient, false, {0, 60, 300, 200}, {0, 60, 400, 260}},
                    AlignCase{"ClientWithMargins", TAlign::alClient, true, {8, 63, 296, 195}, {8, 63, 396, 255}},
                    AlignCase{"LeftWithMargins", TAlign::alLeft, true, {8, 63, 58, 195}, {8, 63, 58, 255}},
                    AlignCase{"RightWithMargins", TAlign::alRight, true, {246, 63, 296, 195}, {346, 63, 396, 255}},
                    AlignCase{"None", TAlign::alNone, true, {10, 70, 60, 110}, {10, 70, 60, 110}}),
    [](const testing::TestParamInfo<AlignCase>& test) { return std::string(test.param.name); });

TEST(Align, SameEdgeControlsStackInPositionOrderAndHiddenOnesGiveWay) {
  TForm form(nullptr);
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(0, 0, 200, 200);
  // As a description is read: placed as designed first, laid out once at the end.
  form.DisableAlign();
  // Added first but designed lower, at 20. With layout held back both keep their designed tops
  // until EnableAlign, which can then sort them by position and not by creation.
  auto* second = new TPanel(&form);
  second->SetBounds(0, 20, 10, 30);
  second->SetAlign(TAlign::alTop);
  second->SetParent(&form);
  auto* first = new TPanel(&form);
  first->SetBounds(0, 0, 10, 20);  // above the other one, though made later
  first->SetAlign(TAlign::alTop);
  first->SetParent(&form);
  form.EnableAlign();
  EXPECT_EQ(first->GetTop(), 0);
  EXPECT_EQ(second->GetTop(), 20);
  // A hidden control gives up its strip, so the one below moves up by 20.
  first->Hide();
  EXPECT_EQ(second->GetTop(), 0);
}

// One set of anchors and the rectangle it should lead to. An anchored edge keeps its distance to
// the same edge of the parent; opposite anchors together stretch the child.
struct AnchorCase {
  const char* name;
  TAnchors anchors;
  TRect expected;  // a 40 x 20 child at (100, 50) in 300 x 200, after growing by 100 x 60
};

class Anchors : public testing::TestWithParam<AnchorCase> {};

TEST_P(Anchors, KeepTheirDistances) {
  const AnchorCase c = GetParam();
  TForm form(nullptr);
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(0, 0, 300, 200);
  auto* child = new TPanel(&form);
  child->SetBounds(100, 50, 40, 20);
  child->SetAnchors(c.anchors);
  child->SetParent(&form);
  // The child starts 160 from the right and 130 from the bottom, so right and bottom anchors put
  // those edges at 400 - 160 = 240 and 260 - 130 = 130.
  form.SetBounds(0, 0, 400, 260);
  EXPECT_EQ(child->GetBoundsRect(), c.expected);
  form.SetBounds(0, 0, 300, 200);
  EXPECT_EQ(child->GetBoundsRect(), (TRect{100, 50, 140, 70}));  // back where it was, no drift
}

using A = TAnchorKind;
// With no anchors the centre keeps its share of the parent: 120 of 300 becomes 160 of 400, so the
// left is 140, and 60 of 200 becomes 78 of 260, so the top is 68.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Anchors,
    testing::Values(AnchorCase{"LeftTop", {A::akLeft, A::akTop}, {100, 50, 140, 70}},
                    AnchorCase{"RightBottom", {A::akRight, A::akBottom}, {200, 110, 240, 130}},
                    AnchorCase{"AllFour", {A::akLeft, A::akTop, A::akRight, A::akBottom}, {100, 50, 240, 130}},
                    AnchorCase{"None", {}, {140, 68, 180, 88}}),
    [](const testing::TestParamInfo<AnchorCase>& test) { return std::string(test.param.name); });

TEST(Anchors, ApplyInsideAWindowTheUserResizes) {
  TForm form(nullptr);
  form.SetBorderStyle(TFormBorderStyle::bsSizeable);
  form.SetClientWidth(300);
  form.SetClientHeight(200);
  auto* child = new TPanel(&form);
  child->SetBounds(250, 150, 40, 40);
  child->SetAnchors({A::akRight, A::akBottom});
  child->SetParent(&form);
  // Asking for the handle creates the window, which the system call below then resizes from
  // outside the form's own methods.
  HWND h = form.GetHandle();
  RECT r;
  ::GetWindowRect(h, &r);
  ::SetWindowPos(h, nullptr, 0, 0, r.right - r.left + 50, r.bottom - r.top + 30, SWP_NOMOVE | SWP_NOZORDER);
  // The frame keeps its thickness, so 50 more outside is 50 more inside. The child stays 10 from
  // the right and bottom: 350 - 10 - 40 = 300 and 230 - 10 - 40 = 180.
  EXPECT_EQ(form.GetClientWidth(), 350);
  EXPECT_EQ(child->GetBoundsRect(), (TRect{300, 180, 340, 220}));
  RECT wr;
  ::GetWindowRect(child->GetHandle(), &wr);
  ::MapWindowPoints(HWND_DESKTOP, h, reinterpret_cast<POINT*>(&wr), 2);
  // The child's screen rectangle, mapped into the form's client area, shows that its window moved
  // along with the stored bounds.
  EXPECT_EQ(wr.left, 300);
  EXPECT_EQ(wr.top, 180);
}

TEST(TabOrder, TabMovesTheFocusInTabOrder) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 200);
  TPanel* panels[4];
  // A reference to the array element, so that the loop fills the array itself.
  for (auto*& p : panels) {
    p = new TPanel(&form);
    p->SetTabStop(true);
    p->SetParent(&form);
  }
  panels[2]->SetTabStop(false);
  // Order by tab order, not by creation: 3, 0, 2 (no tab stop), 1.
  panels[3]->SetTabOrder(0);
  // From 0, 1, 2, 3, moving panel 3 to the front gives 3, 0, 1, 2; moving panel 1 to place 3 gives
  // 3, 0, 2, 1. The others close up around a moved one.
  panels[1]->SetTabOrder(3);
  EXPECT_EQ(panels[0]->GetTabOrder(), 1);
  EXPECT_EQ(panels[2]->GetTabOrder(), 2);
  form.Show();
  panels[3]->SetFocus();
  ASSERT_TRUE(panels[3]->Focused());
  auto tab = [](bool back) {
    HWND focus = ::GetFocus();
    if (back) ::SendMessageW(focus, WM_KEYDOWN, VK_SHIFT, 0);
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // A sent key message doesn't change the keyboard state, so Shift is set by hand; the high bit,
    // 0x80, means the key is down.
    keys[VK_SHIFT] = back ? 0x80 : 0;
    ::SetKeyboardState(keys);
    ::SendMessageW(focus, WM_KEYDOWN, VK_TAB, 0);
  };
  tab(false);
  EXPECT_TRUE(panels[0]->Focused());
  tab(false);
  EXPECT_TRUE(panels[1]->Focused());  // the one without a tab stop is passed over
  tab(false);
  EXPECT_TRUE(panels[3]->Focused());  // round again
  tab(true);
  EXPECT_TRUE(panels[1]->Focused());
  EXPECT_EQ(form.GetActiveControl(), panels[1]);
  // Also clears the Shift state that the backward step left set for this thread.
  tab(false);
}

}  // namespace
}  // namespace platform
