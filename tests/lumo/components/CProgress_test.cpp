// The progress bar on a real form, painted and read back: the position animation and its
// events, the range, the glow inside the filled part, the corners with and without
// TrueTransparency, the text fitting, the presets, and a description round trip.
#include "lumo/components/CProgress.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "lumo/foundation/ColorUtils.hpp"
#include "platform/streaming/Streaming.hpp"
#include "platform/ui/Form.hpp"
#include "tests/support/Waits.hpp"

namespace lumo {
namespace {

using platform::TBitmap;
using platform::TColor;

// The values are in 0xBBGGRR order, so 0x0000FF is red and 0x008000 has a green channel of 128.
// The four differ, so one pixel tells whether the parent, the empty bar, the fill or the border
// was drawn there.
constexpr TColor kFormColor = 0x336699, kWhite = 0xFFFFFF, kGreen = 0x008000, kRed = 0x0000FF;

// A bar of 200 x 20 on a form that is never shown. The form is passed to the bar as owner, so
// nothing here deletes Bar. The accent is switched off before the foreground is set, which gives
// the fill the known kGreen instead of an accent that depends on the system. HandleNeeded creates
// the window without showing it.
struct Scene {
  platform::TForm Form{nullptr};
  CProgress* Bar;
  Scene() {
    Form.SetBounds(0, 0, 300, 100);
    Form.SetColor(kFormColor);
    Bar = new CProgress(&Form);
    Bar->SetBounds(10, 10, 200, 20);
    Bar->SetParent(&Form);
    Bar->SetAccentColor(CAccentColor::acNone);
    Bar->GetColors()->SetForeground(kGreen);
    Bar->HandleNeeded();
  }
  // One paint of the bar (its parent's background first), as its window would get it.
  std::unique_ptr<TBitmap> Painted() {
    // The bitmap takes the bar's size before the paint, so its coordinates are those of the bar. A
    // paint that resizes the bar, as with FitToText, still goes into a bitmap of the old size.
    auto b = std::make_unique<TBitmap>(Bar->GetWidth(), Bar->GetHeight());
    Bar->PaintTo(b->GetCanvas().GetHandle());
    return b;
  }
};

TColor At(TBitmap& B, int X, int Y) { return B.GetCanvas().GetPixel(X, Y); }

// From 0 to 33 in steps of 1 the timer raises 33 events, and the tick that finds the target
// reached raises one more with the same value, which makes 34.
TEST(CProgress, AnimatedPositionRaisesOnChangeOnEveryStep) {
  Scene s;
  std::vector<std::pair<int, int>> changes;
  s.Bar->OnChange = [&](platform::TObject* Sender, int Position, int Max) {
    EXPECT_EQ(Sender, s.Bar);
    changes.emplace_back(Position, Max);
  };
  s.Bar->SetPosition(33);
  EXPECT_TRUE(changes.empty());  // the timer moves it
  ASSERT_TRUE(testing_support::PumpUntil([&] { return changes.size() >= 34; }, "34 position steps", 10000));
  // Further ticks would lengthen the list past 34 entries and fail the comparison below, so this
  // wait is what shows that the timer has stopped.
  testing_support::PumpFor(100);  // and then stops
  std::vector<std::pair<int, int>> expected;
  for (int p = 1; p <= 33; ++p) expected.emplace_back(p, 100);
  expected.emplace_back(33, 100);  // the tick that stops the timer
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(s.Bar->GetPosition(), 33);

  // Back down by larger steps: the last step overshoots and lands on the target.
  changes.clear();
  // Steps of 10 from 33 give 23, 13 and 3. As 3 lies beyond the target of 8, the position is then
  // set to 8, and the passing value 3 has already been reported by then.
  s.Bar->GetAnimations()->SetStep(10);
  s.Bar->SetPosition(8);
  // Both conditions are needed: the position shows that the target is reached, the count that the
  // overshoot and its correction have both been reported.
  ASSERT_TRUE(testing_support::PumpUntil([&] { return s.Bar->GetPosition() == 8 && changes.size() >= 4; }, "the way down to 8",
                                         10000));
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{23, 100}, {13, 100}, {3, 100}, {8, 100}}));
}

// SetPosition ignores a value outside the range, with or without animation, while SetValue with
// true takes it as it is. Moving a limit pulls the position along without an event.
TEST(CProgress, RangeChecksAndJumps) {
  Scene s;
  s.Bar->GetAnimations()->SetAnimations(false);
  std::vector<std::pair<int, int>> changes;
  s.Bar->OnChange = [&](platform::TObject*, int Position, int Max) { changes.emplace_back(Position, Max); };
  s.Bar->SetPosition(50);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{50, 100}}));  // at once without animation
  for (int outside : {101, -1}) {
    s.Bar->SetPosition(outside);
    EXPECT_EQ(s.Bar->GetPosition(), 50) << outside;
  }
  s.Bar->GetAnimations()->SetAnimations(true);
  s.Bar->SetPosition(200);
  // An animated change would show only after some timer ticks, so messages are pumped before
  // checking that 200 was refused.
  testing_support::PumpFor(50);
  EXPECT_EQ(s.Bar->GetPosition(), 50);
  // The one entry is still the jump to 50, so none of the three refused requests raised an event.
  EXPECT_EQ(changes.size(), 1u);

  s.Bar->SetValue(150, true);  // unchecked
  EXPECT_EQ(s.Bar->GetPosition(), 150);
  EXPECT_EQ(changes.back(), std::make_pair(150, 100));
  changes.clear();
  // The position is 150 here, and lowering Max to 40 pulls it down to 40.
  s.Bar->SetMax(40);
  EXPECT_EQ(s.Bar->GetPosition(), 40);
  // Min is now above Max, and the position follows the limit set last, from 40 up to 45.
  s.Bar->SetMin(45);
  EXPECT_EQ(s.Bar->GetPosition(), 45);
  EXPECT_TRUE(changes.empty());  // Max and Min raise nothing
}

// With Max at 0 the span is zero and is drawn as if it were one: value 1 fills the whole bar and
// value 0 leaves it empty. Value 1 is outside such a range, so it has to be set unchecked.
TEST(CProgress, EqualMinAndMaxDrawAsARangeOfOne) {
  Scene s;
  // The glow would lighten parts of the fill, and the exact comparison with kGreen would then
  // depend on the frame.
  s.Bar->GetAnimateProgress()->SetEnable(false);
  s.Bar->SetTrueTransparency(false);
  s.Bar->SetMax(0);
  s.Bar->SetValue(1, true);
  auto shown = s.Painted();
  EXPECT_EQ(At(*shown, 100, 10), kGreen);
  EXPECT_EQ(At(*shown, 190, 10), kGreen);
  s.Bar->SetValue(0, true);
  shown = s.Painted();
  EXPECT_EQ(At(*shown, 100, 10), kWhite);
}

// Position 50 of 100 on a bar 200 wide puts the end of the fill at column 100. Columns from there
// on must stay white in each frame, and those before it must be green or lighter.
TEST(CProgress, GlowStaysInsideTheFilledPart) {
  Scene s;
  s.Bar->GetAnimations()->SetAnimations(false);
  s.Bar->SetTrueTransparency(false);
  s.Bar->SetPosition(50);
  bool glowSeen = false;
  // The centre moves 2 pixels a frame and starts again left of the bar after the fill.
  for (int frame = 0; frame < 120; ++frame) {
    // Painting itself moves the glow on, so the loop needs no timer. 120 frames of 2 pixels make
    // 240 pixels, enough for the centre to pass the fill and start again.
    auto shown = s.Painted();
    for (int x = 100; x < 196; ++x) ASSERT_EQ(At(*shown, x, 10), kWhite) << "frame " << frame << ", column " << x;
    for (int x = 5; x < 100; ++x) {
      const TColor c = At(*shown, x, 10);
      ASSERT_NE(c, kWhite) << "frame " << frame << ", column " << x;
      if (c != kGreen) {
        glowSeen = true;
        EXPECT_GT(platform::GreenOf(c), platform::GreenOf(kGreen));  // lighter, never darker
      }
    }
  }
  EXPECT_TRUE(glowSeen);
  // The centre may run up to 100 pixels past the end of the fill at 100 and take one more step of
  // 2, so 202 is its limit.
  EXPECT_LE(s.Bar->GetAnimateProgress()->GetCurrentPosition(), 100 + 100 + 2);
}

TEST(CProgress, CornersShowTheParentOrTheBorderColour) {
  for (bool trueTransparency : {true, false}) {
    SCOPED_TRACE(trueTransparency ? "TrueTransparency" : "opaque corners");
    Scene s;
    s.Bar->GetAnimateProgress()->SetEnable(false);
    // With the sync left on, each paint would replace the red set below with the form's colour,
    // and the two modes could not be told apart.
    s.Bar->GetColors()->SetFormSyncedColor(false);
    s.Bar->GetProgressbarOptions()->SetBorderColor(kRed);
    s.Bar->GetProgressbarOptions()->SetBorderRadius(8);
    s.Bar->SetTrueTransparency(trueTransparency);
    auto shown = s.Painted();
    const TColor corner = trueTransparency ? kFormColor : kRed;
    // The outermost pixels of the 200 x 20 bar lie outside a rounding of radius 8, so they show
    // what is behind or around the bar.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{199, 0}, std::pair{0, 19}, std::pair{199, 19}})
      EXPECT_EQ(At(*shown, x, y), corner) << x << "," << y;
    EXPECT_EQ(At(*shown, 100, 10), kWhite);
  }
  // FormSyncedColor takes the border colour from the form on each paint.
  Scene s;
  // A new scene still has the sync on. The colour is taken over during the paint, so the bar is
  // painted just for that effect and the bitmap is dropped.
  s.Bar->SetTrueTransparency(false);
  s.Painted();
  EXPECT_EQ(s.Bar->GetProgressbarOptions()->GetBorderColor(), kFormColor);
}

// A limit of 0 leaves the text whole even if it is wider than the bar, while -2 trims it to the
// bar's width less 10 pixels and appends three dots.
TEST(CProgress, TextIsTrimmedToTheBarOnlyWhenAsked) {
  Scene s;
  s.Bar->SetWidth(100);
  CProgressText* text = s.Bar->GetTextOverlay();
  text->SetEnabled(true);
  text->SetCaptionText(L"Removing the application files");
  text->SetIncludePercent(false);
  text->SetTextWidthLimit(0);
  EXPECT_EQ(s.Bar->GetOverlayText(), L"Removing the application files");

  text->SetTextWidthLimit(-2);
  const std::wstring trimmed = s.Bar->GetOverlayText();
  // This also guards the substr calls below, where a shorter text would make the unsigned size() -
  // 3 wrap around.
  ASSERT_GT(trimmed.size(), 3u);
  EXPECT_EQ(trimmed.substr(trimmed.size() - 3), L"...");
  const std::wstring kept = trimmed.substr(0, trimmed.size() - 3);
  // rfind with position 0 can match only at the start, so this checks that the kept part is a
  // prefix of the caption.
  EXPECT_EQ(std::wstring(L"Removing the application files").rfind(kept, 0), 0u);
  // One pixel is enough, as the canvas just measures text. It needs the bar's own font for its
  // widths to agree with the fitting.
  TBitmap measure(1, 1);
  measure.GetCanvas().SetFont(*s.Bar->GetFont());
  EXPECT_LE(measure.GetCanvas().TextWidth(kept), 100 - 10);
  // The lower bound: the kept part may miss the 90 pixels by no more than a few narrow letters, so
  // trimming far too much fails as well.
  EXPECT_GT(measure.GetCanvas().TextWidth(kept + L"r"), 100 - 10 - measure.GetCanvas().TextWidth(L"rr"));

  // The percentage follows; the fitting reserves room for it.
  text->SetIncludePercent(true);
  s.Bar->SetValue(7, true);
  // The dots, the space and "7%" are the last six characters, so the caption is shortened and the
  // percentage is not.
  EXPECT_EQ(s.Bar->GetOverlayText().substr(s.Bar->GetOverlayText().size() - 6), L"... 7%");
  text->SetTextWidthLimit(0);
  EXPECT_EQ(s.Bar->GetOverlayText(), L"Removing the application files 7%");

  // FitToText sizes the bar to the text drawn.
  text->SetFitToText(true);
  // The new width is set while painting, so without this call the bar would still be 100 wide.
  s.Painted();
  EXPECT_EQ(s.Bar->GetWidth(), measure.GetCanvas().TextWidth(L"Removing the application files 7%") + 25);
}

TEST(CProgress, PresetsSetTheirValues) {
  // One row for each preset that changes something. The beacon row stands apart: its foreground is
  // the one set before the preset, which it leaves alone, and it turns the position animation off.
  struct Case {
    CProgressPreset Preset;
    TColor Foreground, Background;
    CProgressAnimTypes Selector;
    int IncSpeed, FadeSizing, Radius, TimerSpeed;
    bool Animations;
  } cases[] = {
      {CProgressPreset::cprStandard, 0x00D500, 0xFFFFFF, CProgressAnimTypes::atyFade, 2, 100, 16, 1, true},
      {CProgressPreset::cprError, 0x0000FF, 0xFFFFFF, CProgressAnimTypes::atyFade, 2, 100, 16, 1, true},
      {CProgressPreset::cprBlue, 0xBE5210, 0xFFFFFF, CProgressAnimTypes::atyFade, 2, 100, 16, 1, true},
      {CProgressPreset::cprMarble, 0x00D500, 0xFFFFFF, CProgressAnimTypes::atySolid, 5, 100, 16, 1, true},
      {CProgressPreset::cprModern, 0xBE5210, 0x3F3F3F, CProgressAnimTypes::atyFade, 2, 100, 16, 1, true},
      {CProgressPreset::cprBeacon, 0x123456, 0xFFFFFF, CProgressAnimTypes::atyFade, 2, 200, 0, 10, false},
      {CProgressPreset::cprWindows, 0x00D500, 0xFFFFFF, CProgressAnimTypes::atyFade, 2, 100, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Preset));
    Scene s;
    s.Bar->GetColors()->SetForeground(0x123456);
    CProgressAnimate* glow = s.Bar->GetAnimateProgress();
    // The glow is switched off and a custom resolution set first, so that the checks below see the
    // preset undo them and do not merely find the defaults.
    glow->SetEnable(false);
    glow->SetCustomRezolution(true);
    glow->SetCustomRezX(50);
    s.Bar->SetPresets(c.Preset);
    EXPECT_EQ(s.Bar->GetColors()->GetForeground(), c.Foreground);
    EXPECT_EQ(s.Bar->GetColors()->GetBackground(), c.Background);
    EXPECT_EQ(glow->GetAnimationSelector(), c.Selector);
    EXPECT_EQ(glow->GetAnimateIncSpeed(), c.IncSpeed);
    EXPECT_EQ(glow->GetFadeSizing(), c.FadeSizing);
    EXPECT_EQ(s.Bar->GetProgressbarOptions()->GetBorderRadius(), c.Radius);
    EXPECT_EQ(glow->GetTimerAnimateSpeed(), c.TimerSpeed);
    EXPECT_TRUE(glow->GetEnable());
    EXPECT_FALSE(glow->GetCustomRezolution());
    EXPECT_EQ(glow->GetCustomRezX(), 0);
    EXPECT_EQ(s.Bar->GetAnimations()->GetAnimations(), c.Animations);
  }
  // cprNone changes nothing.
  Scene s;
  // No preset in the table uses a radius of 5, so finding it again shows that none was applied.
  s.Bar->GetProgressbarOptions()->SetBorderRadius(5);
  s.Bar->SetPresets(CProgressPreset::cprNone);
  EXPECT_EQ(s.Bar->GetProgressbarOptions()->GetBorderRadius(), 5);
  EXPECT_EQ(s.Bar->GetColors()->GetForeground(), kGreen);
}

// The beacon values are not just set once. Position, radius and animation can be changed in
// between, but the next paint sets them back to 100, 0 and off.
TEST(CProgress, BeaconForces100OnEveryRepaint) {
  Scene s;
  s.Bar->SetPresets(CProgressPreset::cprBeacon);
  EXPECT_EQ(s.Bar->GetPosition(), 100);
  for (int jump : {30, 0, 70}) {
    // SetValue puts the position at the jump value at once, so the 100 found later comes from the
    // paint and not from a change still waiting for the timer.
    s.Bar->SetValue(jump, true);
    s.Bar->GetAnimations()->SetAnimations(true);
    s.Bar->GetProgressbarOptions()->SetBorderRadius(9);
    s.Painted();
    EXPECT_EQ(s.Bar->GetPosition(), 100) << jump;
    EXPECT_FALSE(s.Bar->GetAnimations()->GetAnimations());
    EXPECT_EQ(s.Bar->GetProgressbarOptions()->GetBorderRadius(), 0);
  }
}

TEST(CProgress, SolidBlockAndCustomResolution) {
  Scene s;
  s.Bar->SetTrueTransparency(false);
  CProgressAnimate* glow = s.Bar->GetAnimateProgress();
  glow->SetAnimationSelector(CProgressAnimTypes::atySolid);
  glow->SetFadeSizing(10);
  s.Bar->GetAnimations()->SetAnimations(false);
  s.Bar->SetPosition(100);
  // The centre has to be read before the paint, which draws the block there and then moves it on
  // by 2.
  const int centre = glow->GetCurrentPosition();
  auto shown = s.Painted();  // a block of 20 around the centre on an emptied bar
  // FadeSizing 10 reaches 10 pixels to either side of the centre, so 5 away is inside the block
  // and 15 away is outside.
  EXPECT_EQ(At(*shown, centre + 5, 10), kGreen);
  EXPECT_EQ(At(*shown, centre + 15, 10), kWhite);
  EXPECT_EQ(At(*shown, 100, 10), kWhite);
  EXPECT_EQ(glow->GetCurrentPosition(), centre + 2);

  // Painted at 100 x 10 and stretched to 200 x 20: half of the bar is filled.
  glow->SetEnable(false);
  // Position 50 fills 50 of the 100 columns painted, and stretching doubles that to 100. Columns
  // 90 and 110 are checked, clear of the edge that the stretching may blur.
  glow->SetCustomRezolution(true);
  glow->SetCustomRezX(100);
  glow->SetCustomRezY(10);
  s.Bar->SetPosition(50);
  shown = s.Painted();
  EXPECT_EQ(At(*shown, 90, 10), kGreen);
  EXPECT_EQ(At(*shown, 110, 10), kWhite);
}

// Position 150 is kept although Max is 100, so reading does not apply the range check of
// SetPosition. The nested names go to the bar's option objects.
TEST(CProgress, ReadsAndWritesItsPropertiesInAFormDescription) {
  platform::TForm form(nullptr);
  auto* bar = dynamic_cast<CProgress*>(platform::ReadComponentText(
      L"object Bar: CProgress\r\n"
      L"  Max = 100\r\n"
      L"  Position = 150\r\n"
      L"  AccentColor = acNone\r\n"
      L"  TrueTransparency = False\r\n"
      L"  Colors.Background = $00202020\r\n"
      L"  TextOverlay.CaptionText = 'Removing'\r\n"
      L"  AnimateProgress.AnimationSelector = atySolid\r\n"
      L"  AnimateProgress.FadeSizing = 40\r\n"
      L"  ProgressbarOptions.BorderRadius = 8\r\n"
      L"  Animations.Step = 3\r\n"
      L"end\r\n",
      nullptr, &form));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetPosition(), 150);  // outside the range while reading
  EXPECT_EQ(bar->GetAccentColor(), CAccentColor::acNone);
  EXPECT_FALSE(bar->GetTrueTransparency());
  EXPECT_EQ(bar->GetColors()->GetBackground(), 0x202020u);
  EXPECT_EQ(bar->GetTextOverlay()->GetCaptionText(), L"Removing");
  EXPECT_EQ(bar->GetAnimateProgress()->GetAnimationSelector(), CProgressAnimTypes::atySolid);
  EXPECT_EQ(bar->GetAnimateProgress()->GetFadeSizing(), 40);
  EXPECT_EQ(bar->GetProgressbarOptions()->GetBorderRadius(), 8);
  EXPECT_EQ(bar->GetAnimations()->GetStep(), 3);
  // The text is read into a second bar and written again. Equal texts mean that each property
  // written was also read back, without comparing them one by one.
  const std::wstring text = platform::WriteComponentText(*bar);
  platform::TForm other(nullptr);
  auto* again = dynamic_cast<CProgress*>(platform::ReadComponentText(text, nullptr, &other));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(platform::WriteComponentText(*again), text);
}

}  // namespace
}  // namespace lumo
