/*
 * Checks the colour-set classes on components without a window: default palettes, change
 * notification, resolving for a theme, state lookups, Assign and streaming. The types named Sets
 * hold the values of both themes, and those named Set hold the values of one. A small themed
 * component stands in for a control and counts the UpdateTheme calls it receives, which shows
 * whether a setter reached its owner. A second one publishes a colour set for the streaming tests.
 * The counter is not reset, so expected counts are running totals that depend on the order of the
 * calls before them.
 */
#include "vela/foundation/Colors.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/ClassBuilder.hpp"
#include "platform/core/Component.hpp"
#include "platform/streaming/Streaming.hpp"
#include "vela/foundation/ThemedControl.hpp"

namespace {

using namespace vela;

// A themed component that counts how often its colours asked it to re-theme.
class TThemed : public platform::TComponent, public FXControl {
  PLATFORM_CLASS(TThemed, TComponent)

 public:
  explicit TThemed(platform::TComponent* AOwner) : TComponent(AOwner) {}
  bool IsContainer() override { return false; }
  // Records the call and repaints nothing, so a test can compare the number of notifications
  // exactly.
  void UpdateTheme(bool UpdateChildren) override {
    ++Updates;
    LastUpdateChildren = UpdateChildren;
  }
  TColor Background() override { return 0; }

  int Updates = 0;
  bool LastUpdateChildren = false;
};

// A themed component with custom colours, as the controls hold them.
class TThemedColors : public TThemed {
  PLATFORM_CLASS(TThemedColors, TThemed)

 public:
  explicit TThemedColors(platform::TComponent* AOwner) : TThemed(AOwner) {}
  FXColorSets* GetCustomColors() const { return FCustomColors.get(); }

 private:
  // Built with this component as owner, so its setters notify the component. The base class with
  // the counter is already constructed when this initialiser runs.
  std::unique_ptr<FXColorSets> FCustomColors = std::make_unique<FXColorSets>(this, false);
};

}  // namespace

PLATFORM_CLASS_INFO(TThemed) {}
// Publishes the set as an object property, which lets a description reach its members by a dotted
// name such as CustomColors.Accent.
PLATFORM_CLASS_INFO(TThemedColors) { c.Object(L"CustomColors", &TThemedColors::GetCustomColors); }

namespace {

TEST(ColorSets, DefaultPalettes) {
  // The flag chooses between two palettes that differ in their backgrounds: light is 0xF3F3F3 for
  // false and 0xFBFBFB for true.
  FXColorSets plain(false), focus(true);
  EXPECT_EQ(plain.GetAccent(), 0xD47800u);
  EXPECT_EQ(plain.GetLightForeGround(), 0x1B1B1Au);
  EXPECT_EQ(plain.GetDarkForeGround(), 0xFFFFFFu);
  EXPECT_EQ(plain.GetLightBackGround(), 0xF3F3F3u);
  EXPECT_EQ(plain.GetDarkBackGround(), 0x202020u);
  EXPECT_EQ(focus.GetLightBackGround(), 0xFBFBFBu);
  EXPECT_EQ(focus.GetDarkBackGround(), 0x2B2B2Bu);
  EXPECT_FALSE(plain.GetEnabled());

  // The interior colours of a complete set equal the backgrounds of the focus palette above.
  FXCompleteColorSets complete;
  EXPECT_EQ(complete.GetLightBackGroundInterior(), 0xFBFBFBu);
  EXPECT_EQ(complete.GetDarkBackGroundInterior(), 0x2B2B2Bu);

  FXColorStateSets states;
  // The first argument selects the dark theme. The set resolved for dark in a later test returns
  // the same 0xCECECE for its pressed colour as the last lookup here.
  EXPECT_EQ(states.GetColor(false, false, FXControlState::None), 0x8B8B8Bu);
  EXPECT_EQ(states.GetColor(false, true, FXControlState::Press), 0x878787u);
  EXPECT_EQ(states.GetColor(true, false, FXControlState::Hover), 0xB7B5B3u);
  EXPECT_EQ(states.GetColor(true, true, FXControlState::Press), 0xCECECEu);

  FXSingleColorStateSets singles;
  EXPECT_EQ(singles.GetColor(false, FXControlState::Hover), 0x9F9F9Fu);
  EXPECT_EQ(singles.GetColor(true, FXControlState::Press), 0x8D8987u);
  EXPECT_EQ(FXColorSet().GetAccent(), 0xD47800u);
}

TEST(ColorSets, OwnedStateSetsStartBlack) {
  TThemed owner(nullptr);
  // Passing an owner changes the starting values: these sets begin with zeros, unlike the
  // default-constructed ones tested above. Building them must not notify the owner either.
  FXColorStateSets states(&owner);
  FXSingleColorStateSets singles(&owner);
  EXPECT_EQ(states.GetAccent(), 0u);
  EXPECT_EQ(singles.GetAccent(), 0u);
  for (int i = 0; i < FXColorStateSets::Count; ++i) EXPECT_EQ(states.GetColorByIndex(i), 0u);
  for (int i = 0; i < FXSingleColorStateSets::Count; ++i) EXPECT_EQ(singles.GetColorByIndex(i), 0u);
  EXPECT_EQ(owner.Updates, 0);
}

TEST(ColorSets, NotificationRules) {
  TThemed owner(nullptr);
  FXColorSets sets(&owner, false);
  sets.SetEnabled(false);  // unchanged: nothing
  EXPECT_EQ(owner.Updates, 0);
  sets.SetEnabled(true);
  EXPECT_EQ(owner.Updates, 1);
  // The owner is asked to update its children too, since they may draw with its colours.
  EXPECT_TRUE(owner.LastUpdateChildren);
  sets.SetAccent(sets.GetAccent());  // colours notify even when unchanged
  sets.SetDarkForeGround(0x123456);
  // One call from enabling, one from the unchanged accent and one from the dark foreground.
  EXPECT_EQ(owner.Updates, 3);

  FXColorStateSets states(&owner);
  states.SetColorByIndex(FXColorStateSets::DarkForeGroundHover, 0);  // same value, still once
  EXPECT_EQ(owner.Updates, 4);
  states.SetAccent(0x00FF00);  // a plain field
  EXPECT_EQ(owner.Updates, 4);

  FXSingleColorStateSets singles(&owner);
  singles.SetColorByIndex(FXSingleColorStateSets::LightPress, 0x010203);
  // Stores three colours but notifies once, so the total goes from 4 to 6 with the line before.
  // The second value is the hover colour, as the lookup below shows.
  singles.SetDarkColor(1, 2, 3);
  EXPECT_EQ(owner.Updates, 6);
  EXPECT_EQ(singles.GetColor(true, FXControlState::Hover), 2u);

  // A resolved set does not notify even though it was given an owner.
  FXColorSet resolved(&owner);
  resolved.SetBackGround(0x111111);
  EXPECT_EQ(owner.Updates, 6);
}

// An owner that is no themed control, or none at all, hears nothing; the value is stored all
// the same.
TEST(ColorSets, OwnersWithoutTheInterfaceAreSkipped) {
  // A bare component has no themed interface, so the set has an owner but nobody to tell.
  platform::TComponent plain(nullptr);
  FXColorSets sets(&plain, false);
  sets.SetAccent(1);
  EXPECT_EQ(sets.GetAccent(), 1u);
  FXColorSets orphan(false);
  orphan.SetAccent(2);
  EXPECT_EQ(orphan.GetAccent(), 2u);
  // A themed owner beside them does hear its own set, and only its own.
  TThemed owner(nullptr);
  FXColorSets owned(&owner, false);
  sets.SetAccent(3);
  orphan.SetAccent(3);
  EXPECT_EQ(owner.Updates, 0);
  owned.SetAccent(3);
  EXPECT_EQ(owner.Updates, 1);
}

TEST(ColorSets, ResolvingPicksTheTheme) {
  FXCompleteColorSets sets;
  sets.SetAccent(0x0000AA);
  // The second argument picks the theme, true for dark. The resolved sets then hold single values
  // without a light or dark variant.
  FXCompleteColorSet dark(sets, true), light(sets, false);
  EXPECT_EQ(dark.GetAccent(), 0x0000AAu);
  EXPECT_EQ(dark.GetBackGround(), 0x202020u);
  EXPECT_EQ(dark.GetForeGround(), 0xFFFFFFu);
  EXPECT_EQ(dark.GetBackGroundInterior(), 0x2B2B2Bu);
  EXPECT_EQ(light.GetBackGround(), 0xF3F3F3u);
  EXPECT_EQ(light.GetForeGround(), 0x1B1B1Au);
  EXPECT_EQ(light.GetBackGroundInterior(), 0xFBFBFBu);

  FXColorStateSets states;
  FXColorStateSet darkStates(states, true);
  EXPECT_EQ(darkStates.GetColor(false, FXControlState::None), 0xA29F9Du);
  EXPECT_EQ(darkStates.GetColor(true, FXControlState::Press), 0xCECECEu);
  EXPECT_EQ(darkStates.GetAccent(), 0xD47800u);

  FXSingleColorStateSets singles;
  FXSingleColorStateSet s(singles, false);
  EXPECT_EQ(s.GetAccent(), 0u);  // not copied
  EXPECT_EQ(s.GetColor(FXControlState::Press), 0x757575u);
  FXSingleColorStateSet copy;
  s.SetAccent(9);
  // CopyFrom carries the accent over, whereas resolving from the two-theme set above left it at 0.
  copy.CopyFrom(s);
  EXPECT_EQ(copy.GetAccent(), 9u);
  EXPECT_EQ(copy.GetColor(FXControlState::Hover), 0x9F9F9Fu);
}

TEST(ColorSets, LookupsOutsideTheStatesGiveBlack) {
  // The cast makes a value that matches none of the states, and each of the four lookups must
  // answer it with 0.
  const auto bad = static_cast<FXControlState>(3);
  EXPECT_EQ(FXColorStateSets().GetColor(true, true, bad), 0u);
  EXPECT_EQ(FXColorStateSet(FXColorStateSets(), true).GetColor(true, bad), 0u);
  EXPECT_EQ(FXSingleColorStateSets().GetColor(true, bad), 0u);
  EXPECT_EQ(FXSingleColorStateSet(1, 2, 3).GetColor(bad), 0u);
}

TEST(ColorSets, AssignCopiesSharedPropertiesThroughTheSetters) {
  FXCompleteColorSet a, b;
  a.SetAccent(1);
  a.SetBackGround(2);
  a.SetForeGround(3);
  a.SetBackGroundInterior(4);
  b.Assign(&a);
  EXPECT_EQ(b.GetAccent(), 1u);
  EXPECT_EQ(b.GetBackGround(), 2u);
  EXPECT_EQ(b.GetForeGround(), 3u);
  EXPECT_EQ(b.GetBackGroundInterior(), 4u);

  // Only Accent is shared between a sets and a set object.
  FXColorSets sets(false);
  sets.SetAccent(0xABCDEF);
  FXColorSet set;
  set.SetBackGround(7);
  // The source has separate light and dark backgrounds and no plain BackGround, so the target's
  // value of 7 stays as it was.
  set.Assign(&sets);
  EXPECT_EQ(set.GetAccent(), 0xABCDEFu);
  EXPECT_EQ(set.GetBackGround(), 7u);

  // Each copied colour goes through a notifying setter: Accent, four colours and Enabled.
  TThemed owner(nullptr);
  // The source takes the other palette, so the copied light background is distinguishable from the
  // one the target starts with. It has no owner, so enabling it adds nothing to the count.
  FXColorSets target(&owner, false), source(true);
  source.SetEnabled(true);
  target.Assign(&source);
  EXPECT_EQ(target.GetLightBackGround(), 0xFBFBFBu);
  EXPECT_TRUE(target.GetEnabled());
  EXPECT_EQ(owner.Updates, 6);
}

TEST(ColorSets, AssignRefusesOtherObjects) {
  TThemed other(nullptr);
  FXColorSet set;
  EXPECT_THROW(set.Assign(&other), platform::EConvertError);
}

TEST(ColorSets, NoNotificationWhileTheOwnerIsRead) {
  TThemedColors themed(nullptr);
  platform::ReadComponentText(
      L"object Themed: TThemedColors\n  CustomColors.Enabled = True\n  CustomColors.Accent = $00112233\nend\n", &themed);
  EXPECT_TRUE(themed.GetCustomColors()->GetEnabled());
  EXPECT_EQ(themed.GetCustomColors()->GetAccent(), 0x112233u);
  // Two properties were set while the component was being read, yet no call arrived. Once reading
  // is over, the next setter notifies as usual.
  EXPECT_EQ(themed.Updates, 0);
  themed.GetCustomColors()->SetAccent(0x445566);
  EXPECT_EQ(themed.Updates, 1);
}

TEST(ColorSets, ColoursSurviveADescriptionWhateverTheirValue) {
  // Black differs from the palette a new set starts with, so it must be stored too.
  TThemedColors source(nullptr);
  source.GetCustomColors()->SetDarkForeGround(0);
  source.GetCustomColors()->SetLightBackGround(0xF3F3F3);
  const std::wstring text = platform::WriteComponentText(source);
  // A fresh set has a white dark foreground, so the black read back can only have come from the
  // text.
  TThemedColors copy(nullptr);
  platform::ReadComponentText(text, &copy);
  EXPECT_EQ(copy.GetCustomColors()->GetDarkForeGround(), 0u);
  EXPECT_EQ(copy.GetCustomColors()->GetLightBackGround(), 0xF3F3F3u);
}

}  // namespace
