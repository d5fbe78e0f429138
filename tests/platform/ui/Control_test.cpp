// Settings that pass from parents to children (ShowHint), and scaling a tree of controls.
#include <gtest/gtest.h>

#include "platform/ui/Form.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Panel.hpp"

namespace platform {
namespace {

// Small trees of controls, owned by a form on the stack, get a change at one level and are read
// back further down. The hint test flips the setting at the form and at a middle panel to see
// where inheritance stops and how it resumes. The scaling test multiplies a panel by a fraction,
// checks positions, fonts and the repeated layout, then applies the inverse fraction. The form
// owns the other controls, so the tests delete nothing.
TEST(ShowHint, ReachesTheChildrenThatTakeTheirParentsSetting) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* inner = new TPanel(&form);
  inner->SetParent(panel);
  auto* label = new TLabel(&form);
  label->SetParent(inner);
  auto* own = new TLabel(&form);
  own->SetParent(panel);
  // Setting the value also stops the control from following its parent, so none of the later
  // changes at the form or the panel reach it.
  own->SetShowHint(false);  // a setting of its own

  form.SetShowHint(true);
  EXPECT_TRUE(panel->GetShowHint());
  EXPECT_TRUE(inner->GetShowHint());
  EXPECT_TRUE(label->GetShowHint());
  EXPECT_FALSE(own->GetShowHint());

  panel->SetShowHint(false);
  EXPECT_FALSE(panel->GetParentShowHint());
  EXPECT_FALSE(inner->GetShowHint());
  EXPECT_FALSE(label->GetShowHint());
  // The form is already true here, so it goes through false to make the second call a change that
  // could spread.
  form.SetShowHint(false);
  form.SetShowHint(true);
  EXPECT_FALSE(panel->GetShowHint()) << "a control with its own setting keeps it";

  panel->SetParentShowHint(true);
  EXPECT_TRUE(panel->GetShowHint());
  EXPECT_TRUE(label->GetShowHint());
  EXPECT_FALSE(own->GetShowHint());

  // A control that joins late must pick up the current setting from its parent, not just hear of
  // later changes.
  auto* later = new TLabel(&form);
  later->SetParent(inner);
  EXPECT_TRUE(later->GetShowHint());
}

TEST(ScaleBy, ScalesBoundsAndOwnFontsThenLaysOutAgain) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 600, 400);
  auto* box = new TPanel(&form);
  box->SetBevelOuter(TPanelBevel::bvNone);  // children get the whole panel
  box->SetBounds(10, 20, 200, 100);
  box->SetParent(&form);
  auto* top = new TPanel(&form);
  top->SetAlign(TAlign::alTop);
  top->SetHeight(30);
  top->SetParent(box);
  auto* label = new TLabel(&form);
  label->SetAutoSize(false);
  label->SetBounds(8, 40, 50, 17);
  label->SetParentFont(false);
  label->GetFont()->SetHeight(-12);
  label->SetParent(box);
  auto* plain = new TLabel(&form);  // takes its parent's font
  plain->SetAutoSize(false);
  plain->SetParent(box);
  // Taken before scaling, as the value an inherited font must still have afterwards.
  const int parentHeight = box->GetFont()->GetHeight();

  box->ScaleBy(3, 2);
  EXPECT_EQ(box->GetBoundsRect(), Bounds(15, 30, 300, 150));
  EXPECT_EQ(top->GetBoundsRect(), Bounds(0, 0, 300, 45)) << "aligned again to the new width";
  // 8, 40 and 50 times 3/2 give 12, 60 and 75; the height 17 gives 25.5 and is rounded up to 26.
  EXPECT_EQ(label->GetBoundsRect(), Bounds(12, 60, 75, 26));
  EXPECT_EQ(label->GetFont()->GetHeight(), -18);
  // An inherited font is left out of the scaling; only the label with a font of its own goes from
  // -12 to -18.
  EXPECT_EQ(plain->GetFont()->GetHeight(), parentHeight);

  box->ScaleBy(2, 3);
  EXPECT_EQ(box->GetBoundsRect(), Bounds(10, 20, 200, 100));
  EXPECT_EQ(top->GetBoundsRect(), Bounds(0, 0, 200, 30));
  EXPECT_EQ(label->GetFont()->GetHeight(), -12);
}

}  // namespace
}  // namespace platform
