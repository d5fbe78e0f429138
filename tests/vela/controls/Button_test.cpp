// The Fluent button on real windows: body and text colours read back from its buffer per
// kind, state and theme; the layout rectangles; clicks by mouse, keys and accelerator; the
// state display and the repeat timer; modal results; a cross-fade outliving its button.
#include "vela/controls/Button.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/streaming/Streaming.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Form.hpp"
#include "platform/ui/Panel.hpp"
#include "tests/support/GuiSupport.hpp"
#include "tests/support/ThemeScope.hpp"
#include "vela/popup/PopupMenu.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {
namespace {

using testing_support::AnyPixel;
using testing_support::PostClick;
using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::ThemeScope;

// Animation is switched off before the kind is set, so that a change of state stands in the buffer
// at once and a test can read its pixels without waiting for a cross-fade.
FXButton* MakeButton(platform::TWinControl* Parent, FXButtonKind Kind = FXButtonKind::Normal) {
  auto* b = new FXButton(Parent);
  b->SetParent(Parent);
  b->SetAnimation(false);
  b->SetButtonKind(Kind);
  return b;
}

// Ten pixels in at half height lies past the border stroke and, with short centred text on a
// button 140 wide, left of the glyphs.
TColor BodyPixel(FXButton& b) { return b.GetBuffer().GetCanvas().GetPixel(10, b.GetHeight() / 2); }

// Whether any pixel of the text rectangle has the colour (GDI text under Wine is not smoothed).
bool TextDrawnIn(FXButton& b, TColor Color) { return AnyPixel(b.GetBuffer().GetCanvas(), b.GetTextRect(), Color); }

// The button is built by hand here, because MakeButton would overwrite the kind that is being
// checked.
TEST(FXButton, NewButtonDefaults) {
  platform::TForm form(nullptr);
  auto* b = new FXButton(&form);
  b->SetParent(&form);
  EXPECT_EQ(b->GetText(), L"Button");
  EXPECT_EQ(b->GetWidth(), 140);
  EXPECT_EQ(b->GetHeight(), 35);
  EXPECT_EQ(b->GetRoundness(), 10);
  EXPECT_EQ(b->GetButtonKind(), FXButtonKind::Normal);
  EXPECT_EQ(b->GetFont()->GetName(), L"Segoe UI");
  EXPECT_EQ(b->GetFont()->GetHeight(), ThemeManager->GetFormFontHeight());
  EXPECT_EQ(b->GetStateText(), L"Success");
  EXPECT_EQ(b->GetStateDuration(), 1000);
  EXPECT_TRUE(b->GetTextDrawFlags().Contains(FXTextFlag::Center));
  // The one-pixel control stroke at the middle of the left edge: the page's colour in the shade
  // that has a control's contrast (3:1) on the page.
  const TColor page = b->Background(), stroke = b->GetBuffer().GetCanvas().GetPixel(1, 17);
  // The page colour is passed both as the colour to adjust and as the background. The ratio is
  // then measured separately, so the check does not rest on ColorWithContrast alone.
  EXPECT_EQ(stroke, ColorWithContrast(page, page, kControlContrast));
  EXPECT_GE(ContrastRatio(stroke, page), kControlContrast);
}

// Expected colours are computed from the theme's current system colours instead of being written
// down, so the test holds whatever accent the system has. It goes through two themes, six kinds
// and three states, 36 combinations in all.
TEST(FXButton, BodyAndTextColoursPerKindStateAndTheme) {
  struct Case {
    FXButtonKind Kind;
    bool Checked;
  };
  // Toggle stands here twice because its checked form takes the accent look and its unchecked form
  // the neutral one.
  const std::vector<Case> kinds{{FXButtonKind::Normal, false}, {FXButtonKind::Accent, false},
                                {FXButtonKind::Toggle, true},  {FXButtonKind::Toggle, false},
                                {FXButtonKind::Link, false},   {FXButtonKind::Flat, false}};
  for (FXDarkSetting mode : {FXDarkSetting::ForceLight, FXDarkSetting::ForceDark}) {
    // The theme must be forced before the system colours are read below, since both the expected
    // values and the buttons depend on it.
    ThemeScope theme(mode);
    const bool dark = mode == FXDarkSetting::ForceDark;
    // The brightness steps change sign with the theme. In the light theme A is -10 and B is 5, so
    // the accent's third body is shifted by B - A = 15; in the dark theme A is 10 and B is -5, and
    // the same shift is -15.
    const int A = dark ? 10 : -10, B = dark ? -5 : 5;
    const FXCompleteColorSet& sys = *ThemeManager->SystemColor;
    const TColor back = sys.GetBackGround(), fore = sys.GetForeGround(), accent = sys.GetAccent(),
                 interior = sys.GetBackGroundInterior(), neutral = ChangeColorBrightness(interior, B);
    platform::TForm form(nullptr);
    for (const Case& k : kinds) {
      FXButton* b = MakeButton(&form, k.Kind);
      b->SetChecked(k.Checked);
      const bool accentLook = k.Kind == FXButtonKind::Accent || (k.Kind == FXButtonKind::Toggle && k.Checked);
      // The index is the numeric value of FXControlState, which the loop below casts back.
      TColor bodies[3], texts[3];
      // Accent fills and accent text in the accent's shade that keeps text readable (4.5:1).
      const TColor fill = ColorWithContrast(accent, back, kTextContrast), link = fill;
      // The second body goes through ColorWithContrast again, because the brightness step could
      // take it below the readable ratio. The third is the plain step, so the ratio is asserted
      // for the first two alone.
      if (accentLook) {
        bodies[0] = fill, bodies[1] = ColorWithContrast(ChangeColorBrightness(fill, -A), back, kTextContrast),
        bodies[2] = ChangeColorBrightness(fill, B - A);
        texts[0] = texts[1] = back, texts[2] = ColorBlend(back, fill, 100);
        EXPECT_GE(ContrastRatio(bodies[0], back), kTextContrast);
        EXPECT_GE(ContrastRatio(bodies[1], back), kTextContrast);
      } else if (k.Kind == FXButtonKind::Link) {
        // A link has the page's own colour as its body and carries the accent shade in its text,
        // which shifts by -A in the third state.
        bodies[0] = back, bodies[1] = ChangeColorBrightness(back, A), bodies[2] = ChangeColorBrightness(back, B);
        texts[0] = texts[1] = link, texts[2] = ChangeColorBrightness(link, -A);
      } else {
        // Flat and the neutral kinds differ in their base colour, but in the third state both
        // start from the interior colour. A flat button therefore gets the same body there as a
        // normal one, while its text still blends toward its own base.
        const TColor base = k.Kind == FXButtonKind::Flat ? back : neutral;
        bodies[0] = base, bodies[1] = ChangeColorBrightness(base, A), bodies[2] = ChangeColorBrightness(interior, -A);
        texts[0] = texts[1] = fore, texts[2] = ColorBlend(fore, base, 100);
      }
      for (int s = 0; s < 3; ++s) {
        // The state is set directly, without mouse messages, so the form need not be shown.
        b->SetState(static_cast<FXControlState>(s));
        SCOPED_TRACE(testing::Message() << "dark " << dark << " kind " << int(k.Kind) << " checked " << k.Checked
                                        << " state " << s);
        EXPECT_EQ(BodyPixel(*b), bodies[s]);
        EXPECT_TRUE(TextDrawnIn(*b, texts[s]));
      }
      if (k.Kind == FXButtonKind::Link) {
        EXPECT_EQ(b->GetCursor(), platform::crHandPoint);
      }
    }

    // Disabled: a grey body and the text blended toward it; hover keeps its colour.
    FXButton* off = MakeButton(&form, FXButtonKind::Accent);
    off->SetEnabled(false);
    // The grey is taken from the contrast-adjusted fill, not from the raw accent, so a disabled
    // button keeps the lightness of its enabled body.
    const TColor fill = ColorWithContrast(accent, back, kTextContrast), grey = ColorToGrayscale(fill);
    EXPECT_EQ(BodyPixel(*off), grey);
    EXPECT_TRUE(TextDrawnIn(*off, ColorBlend(grey, ColorToGrayscale(back), 100)));
    // Enabling must bring the fill back without a further change of state.
    off->SetEnabled(true);
    EXPECT_EQ(BodyPixel(*off), fill);
  }
}

TEST(FXButton, LayoutRectangles) {
  platform::TForm form(nullptr);
  FXButton* b = MakeButton(&form);
  // Inset 3 (line width) + 0 (margin) + 5 on every side.
  EXPECT_EQ(b->GetCaptionRect(), (TRect{8, 8, 132, 27}));
  // Without an image the text gets the whole caption rectangle.
  EXPECT_EQ(b->GetTextRect(), b->GetCaptionRect());
  b->SetWordWrap(false);  // no image: wraps anyway
  EXPECT_TRUE(b->GetTextDrawFlags().Contains(FXTextFlag::WordWrap));
  // The margin adds to the inset: 3 + 2 + 5 = 10 on each side, so the right edge is 140 - 10 = 130
  // and the bottom 35 - 10 = 25.
  b->SetMargin(2);
  EXPECT_EQ(b->GetCaptionRect(), (TRect{10, 10, 130, 25}));
  // The figures below count on the inset of 8 again.
  b->SetMargin(0);

  // The drop-down's chevron column: 30 pixels and a 5-pixel gap, also without an image.
  b->SetButtonKind(FXButtonKind::Dropdown);
  // The column ends at the inset's right edge, 132, and starts at 132 - 30 = 102; the caption then
  // stops at 102 - 5 = 97.
  EXPECT_EQ(b->GetIndicatorRect(), (TRect{102, 8, 132, 27}));
  EXPECT_EQ(b->GetCaptionRect().Right, 97);
  b->SetButtonKind(FXButtonKind::Normal);

  b->GetImage()->SetEnabled(true);
  // Short text fits beside the icon at all widths of the table, so its rectangle is not cut and
  // the alignment can be read from it.
  b->SetText(L"Go");
  struct Case {
    FXDrawLayout Image;
    FXLayout Horizontal, Vertical;
    int Width, Height;
  };
  // The rows are a selection, not every combination. The checks below compare the rectangles with
  // one another, because icon size and text width depend on the font.
  const std::vector<Case> cases{
      {FXDrawLayout::Left, FXLayout::Center, FXLayout::Center, 140, 35},
      {FXDrawLayout::Right, FXLayout::Beginning, FXLayout::Beginning, 160, 40},
      {FXDrawLayout::Left, FXLayout::Ending, FXLayout::Ending, 200, 60},
      {FXDrawLayout::Top, FXLayout::Center, FXLayout::Center, 120, 100},
      {FXDrawLayout::Bottom, FXLayout::Ending, FXLayout::Beginning, 120, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Image) << int(c.Horizontal) << int(c.Vertical) << " " << c.Width);
    b->SetBounds(0, 0, c.Width, c.Height);
    b->SetImageLayout(c.Image);
    b->SetLayoutHorizontal(c.Horizontal);
    b->SetLayoutVertical(c.Vertical);
    const TRect cap = b->GetCaptionRect(), img = b->GetImageRect(), txt = b->GetTextRect();
    EXPECT_EQ(cap, (TRect{8, 8, c.Width - 8, c.Height - 8}));
    // A square icon of 1.25 text heights.
    EXPECT_EQ(img.Width(), img.Height());
    // A range instead of an exact size, as the text height comes from the font: 20 to 32 pixels
    // stand for text heights from 16 to about 25.
    const int S = img.Width();
    EXPECT_GE(S, 20);
    EXPECT_LE(S, 32);
    if (c.Image == FXDrawLayout::Left || c.Image == FXDrawLayout::Right) {
      // Beside an icon the text rectangle keeps the caption's full height, and vertical centring
      // is left to the draw flags.
      EXPECT_EQ(txt.Top, cap.Top);
      EXPECT_EQ(txt.Bottom, cap.Bottom);
      if (c.Image == FXDrawLayout::Left) {
        EXPECT_EQ(txt.Left, img.Right + 5);
      } else {
        EXPECT_EQ(img.Left, txt.Right + 5);
      }
      // Icon and text start at X; the centring leaves the 5-pixel gap out.
      const int X = std::min(img.Left, txt.Left), TW = txt.Width();
      if (c.Horizontal == FXLayout::Beginning) {
        EXPECT_EQ(X, cap.Left);
      }
      if (c.Horizontal == FXLayout::Center) {
        // With a caption from 8 to 132, a 20-pixel icon and 16 pixels of text, X is 8 + (124 - 36)
        // / 2 = 52, with 44 pixels on both sides of the sum. The tolerance of 1 takes up an odd
        // remainder.
        EXPECT_NEAR(X - cap.Left, cap.Right - (X + S + TW), 1);
      }
      if (c.Horizontal == FXLayout::Ending) {
        // As the sum has no gap in it, the pair itself reaches 5 pixels past the caption's right
        // edge: at width 200 the caption ends at 192 and the text at 197.
        EXPECT_EQ(X + S + TW, cap.Right);
      }
      if (c.Vertical == FXLayout::Beginning) {
        EXPECT_EQ(img.Top, cap.Top);
      }
      if (c.Vertical == FXLayout::Center) {
        // The difference can be negative. At height 35 the caption is 19 high, so a 24-pixel icon
        // gives (19 - 24) / 2 = -2 and starts two pixels above the caption.
        EXPECT_EQ(img.Top, cap.Top + (cap.Height() - S) / 2);
      }
      if (c.Vertical == FXLayout::Ending) {
        EXPECT_EQ(img.Bottom, cap.Bottom);
      }
    } else {
      if (c.Image == FXDrawLayout::Top) {
        EXPECT_EQ(txt.Top, img.Bottom + 5);
      } else {
        EXPECT_EQ(img.Top, txt.Bottom + 5);
      }
      if (c.Horizontal == FXLayout::Center) {
        // Above or below the text the icon is aligned on its own, without the text's width.
        EXPECT_EQ(img.Left, cap.Left + (cap.Width() - S) / 2);
      }
      if (c.Horizontal == FXLayout::Ending) {
        EXPECT_EQ(img.Right, cap.Right);
      }
      // The text rectangle spans the caption's width here, so the horizontal place of the glyphs
      // comes from the draw flags.
      EXPECT_EQ(txt.Left, cap.Left);
      EXPECT_EQ(txt.Right, cap.Right);
    }
  }
}

// One click counter runs through the test, so the steps depend on their order: the mouse gives
// click 1, Enter and Space 2 and 3, the accelerator 4. A toggle is used so that each click also
// flips the checked state.
TEST(FXButton, ClicksByMouseKeysAndAccelerator) {
  platform::TForm form(nullptr);
  form.SetBounds(40, 40, 300, 200);
  FXButton* b = MakeButton(&form, FXButtonKind::Toggle);
  b->SetText(L"&Go");
  int clicks = 0, checks = 0;
  b->OnClick = [&](platform::TObject* Sender) {
    EXPECT_EQ(Sender, b);
    ++clicks;
  };
  b->OnCheck = [&](platform::TObject*) { ++checks; };
  form.Show();

  PostClick(b->GetHandle(), 20, 15);
  EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }, "a mouse click"));
  EXPECT_TRUE(b->GetChecked());
  // The mouse is still over the button after its click, so the body has the hover colour and not
  // the resting one.
  EXPECT_EQ(BodyPixel(*b), b->GetButtonColors().GetBackgroundHover());  // checked: the accent scheme

  // Pressed, then released outside the button: no click.
  HWND w = b->GetHandle();
  ::PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
  ::PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(200, 15));
  // A click that must not come cannot be waited for, so the queue is run for a fixed time before
  // the count is read. The release at x = 200 lies outside the button's 140 pixels.
  PumpFor(100);
  EXPECT_EQ(clicks, 1);

  for (wchar_t key : {L'\r', L' '}) ::PostMessageW(w, WM_CHAR, key, 0);
  EXPECT_TRUE(PumpUntil([&] { return clicks == 3; }, "clicks of Enter and Space"));
  // Neither the release outside nor the key clicks may leave a hover or pressed look behind.
  EXPECT_EQ(b->GetInteraction(), FXControlState::None);

  ::PostMessageW(w, WM_SYSCHAR, L'g', 0);
  // The lower-case g matches the capital marked in "&Go".
  EXPECT_TRUE(PumpUntil([&] { return clicks == 4; }, "the button's accelerator"));
  // Mouse, Enter, Space and accelerator each flipped the toggle once; four flips end at unchecked.
  EXPECT_EQ(checks, 4);
  EXPECT_FALSE(b->GetChecked());

  // A drop-down opens its menu 5 pixels below its bottom-left corner; a freed menu is forgotten.
  b->SetButtonKind(FXButtonKind::Dropdown);
  int dropDowns = 0;
  b->OnDropDown = [&](platform::TObject*) { ++dropDowns; };
  // The event fires even while no menu is set.
  b->Click();
  EXPECT_EQ(dropDowns, 1);
  auto* menu = new FXPopupMenu(&form);
  // A start value that the expected point cannot equal with the form at 40, 40, so a handler that
  // was not called shows up as a failure.
  TPoint opened{-1, -1};
  menu->OnBeforePopup = [&](platform::TObject*, bool& CanPopup, TPoint& Point) {
    opened = Point;
    CanPopup = false;  // the point is what is asked here, not the menu's window
  };
  b->SetDropDown(menu);
  b->Click();
  EXPECT_EQ(dropDowns, 2);
  EXPECT_EQ(opened, b->ClientToScreen(TPoint{0, b->GetHeight() + 5}));
  delete menu;
  EXPECT_EQ(b->GetDropDown(), nullptr);
  // This click comes after the menu's end on purpose: a pointer still kept by the button would be
  // used here.
  b->Click();
  EXPECT_EQ(dropDowns, 3);
}

TEST(FXButton, StateDisplayEndsByItsTimer) {
  platform::TForm form(nullptr);
  FXButton* b = MakeButton(&form);
  b->SetStateDuration(300);
  // Taken before the display starts, so the measured time cannot come out shorter through a late
  // reading.
  const ULONGLONG start = ::GetTickCount64();
  b->SetStateEnabled(true);
  // Measured while the state display is on and compared after its end: the text rectangle must
  // keep its width through the switch.
  const int wide = b->GetTextRect().Width();
  EXPECT_TRUE(b->GetStateEnabled());
  EXPECT_TRUE(PumpUntil([&] { return !b->GetStateEnabled(); }, "the end of the state display", 5000));
  // The bound lies 50 ms under the duration set, because the tick count advances in coarse steps.
  EXPECT_GE(::GetTickCount64() - start, 250u);
  EXPECT_EQ(b->GetTextRect().Width(), wide);

  // With duration 0 an auto-toggling button switches it on and off on alternate clicks.
  b->SetStateDuration(0);
  b->SetAutoStateToggle(true);
  b->Click();
  EXPECT_TRUE(b->GetStateEnabled());
  // Runs messages long enough to show that no timer ends the display when the duration is 0; the
  // second click has to do it.
  PumpFor(100);
  EXPECT_TRUE(b->GetStateEnabled());
  b->Click();
  EXPECT_FALSE(b->GetStateEnabled());
}

TEST(FXButton, RepeatTimerWhileHeld) {
  platform::TForm form(nullptr);
  form.SetBounds(40, 40, 300, 200);
  FXButton* b = MakeButton(&form);
  b->SetRepeatWhenPressed(true);
  std::vector<ULONGLONG> stamps;
  b->OnClick = [&](platform::TObject*) { stamps.push_back(::GetTickCount64()); };
  form.Show();
  HWND w = b->GetHandle();
  ::PostMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(20, 15));
  // The press is posted after hover has shown, so that the hold starts from a settled state.
  EXPECT_TRUE(PumpUntil([&] { return b->GetInteraction() == FXControlState::Hover; }, "hover"));
  // Read before the press is posted: the time to the first click can then only come out too long,
  // which keeps the lower bound below reliable on a slow machine.
  const ULONGLONG down = ::GetTickCount64();
  ::PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
  // The button is not released until six clicks have come, so one press has to produce them all.
  EXPECT_TRUE(PumpUntil([&] { return stamps.size() >= 6; }, "six repeated clicks"));
  ::PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(20, 15));
  PumpFor(50);
  // Must be an ASSERT: the lines below index the first six stamps, and EXPECT would go on into a
  // shorter vector.
  ASSERT_GE(stamps.size(), 6u);
  // The first repeat comes after a longer delay than the later ones, at least 400 ms against at
  // least 30. The upper bounds are wide to allow for a busy machine.
  EXPECT_GE(stamps[0] - down, 400u);
  EXPECT_LE(stamps[0] - down, 2000u);
  for (size_t i = 1; i < 6; ++i) {
    EXPECT_GE(stamps[i] - stamps[i - 1], 30u) << i;
    EXPECT_LE(stamps[i] - stamps[i - 1], 400u) << i;
  }
  // Counted after the release has been handled, so a click that the release itself makes is not
  // mistaken for a repeat.
  const size_t afterRelease = stamps.size();
  PumpFor(200);
  EXPECT_EQ(stamps.size(), afterRelease);
}

TEST(FXButton, CheckedTagAndModalResults) {
  platform::TForm form(nullptr);
  auto* panel = new platform::TPanel(&form);
  panel->SetParent(&form);
  FXButton* first = MakeButton(panel, FXButtonKind::Toggle);
  FXButton* second = MakeButton(panel, FXButtonKind::Toggle);
  first->SetTag(1);
  second->SetTag(2);
  // GetCheckedTag looks at the toggles of the same parent, which is why both stand in one panel;
  // once second is checked, first reports its tag of 2.
  EXPECT_EQ(second->GetCheckedTag(), 2);  // none checked: its own tag
  second->SetChecked(true);
  EXPECT_EQ(first->GetCheckedTag(), 2);

  FXButton* ok = MakeButton(&form);
  ok->SetModalResult(platform::mrOk);
  bool send = false;
  // The handler decides through its reference parameter. With false the click leaves the form's
  // result at mrNone; with true the same click sets mrOk.
  ok->OnBeforeModalResult = [&](platform::TObject*, bool& SendModal) { SendModal = send; };
  form.SetModalResult(platform::mrNone);
  ok->Click();
  EXPECT_EQ(form.GetModalResult(), platform::mrNone);
  send = true;
  ok->Click();
  EXPECT_EQ(form.GetModalResult(), platform::mrOk);

  // A click ends a modal form with the button's result.
  form.SetModalResult(platform::mrNone);
  // The handler above is still attached and send is still true, so the new result gets through.
  ok->SetModalResult(platform::mrRetry);
  form.SetBounds(40, 40, 300, 200);
  // ShowModal does not return until the form has a result, so the click has to be queued before
  // it. That needs the window handles to exist already; the modal loop then finds the click
  // waiting.
  form.HandleNeeded();
  PostClick(ok->GetHandle(), 20, 15);
  EXPECT_EQ(form.ShowModal(), platform::mrRetry);
}

TEST(FXButton, PropertiesRoundTripThroughADescription) {
  platform::TForm source(nullptr);
  FXButton* b = MakeButton(&source, FXButtonKind::Link);
  b->SetName(L"Link1");
  b->SetText(L"Open");
  b->SetRoundness(4);
  b->SetImageScale(1.5);
  b->SetHyperLinkURL(L"https://example.org");
  b->SetStateDuration(0);
  b->SetModalResult(platform::mrYes);
  b->GetFont()->SetHeight(-20);
  const std::wstring text = platform::WriteComponentText(*b);
  // On failure the text is shown with its wide characters narrowed one by one, which is enough for
  // the plain ASCII of this description.
  EXPECT_NE(text.find(L"ButtonKind = Link"), std::wstring::npos) << std::string(text.begin(), text.end());
  platform::TForm target(nullptr);
  // Built without MakeButton, so that the copy's kind and animation setting are not preset to
  // match the source.
  auto* copy = new FXButton(&target);
  copy->SetParent(&target);
  platform::ReadComponentText(text, copy);
  // Writing the copy again and comparing the texts covers all properties that the writer puts out.
  // The single checks after it catch a value that is missing from both texts.
  EXPECT_EQ(platform::WriteComponentText(*copy), text);
  EXPECT_EQ(copy->GetButtonKind(), FXButtonKind::Link);
  EXPECT_EQ(copy->GetText(), L"Open");
  EXPECT_EQ(copy->GetImageScale(), 1.5);
  EXPECT_EQ(copy->GetModalResult(), platform::mrYes);
  EXPECT_EQ(copy->GetFont()->GetHeight(), -20);
}

TEST(FXButton, CrossFadeRunsAndOutlivesItsButton) {
  platform::TForm form(nullptr);
  form.SetBounds(40, 40, 300, 200);
  FXButton* b = MakeButton(&form, FXButtonKind::Accent);
  // MakeButton switched animation off; without it no cross-fade would start.
  b->SetAnimation(true);
  form.Show();
  b->SetState(FXControlState::Hover);
  EXPECT_TRUE(b->GetAnimationRunning());
  EXPECT_TRUE(PumpUntil([&] { return !b->GetAnimationRunning(); }, "the end of the cross-fade"));
  // The fade's position ends at exactly 255, and the body is then the hover colour itself, not a
  // blend close to it.
  EXPECT_EQ(b->GetAnimPos(), 255);
  EXPECT_EQ(BodyPixel(*b), b->GetButtonColors().GetBackgroundHover());

  // Freed while its cross-fade still has steps to run: they must not reach it.
  for (int i = 0; i < 5; ++i) {
    FXButton* doomed = MakeButton(&form, FXButtonKind::Accent);
    doomed->SetAnimation(true);
    doomed->SetState(FXControlState::Hover);
    // Without a running fade the deletion below would prove nothing, so the test stops here.
    ASSERT_TRUE(doomed->GetAnimationRunning());
    // Rounds 1 and 3 are deleted in mid-fade, rounds 0, 2 and 4 before messages have run at all.
    if (i % 2) PumpFor(3);  // some steps have run
    delete doomed;
  }
  // Gives steps that are still queued the time to run while the form lives; one that still reached
  // a deleted button would do so here.
  PumpFor(200);
}

}  // namespace
}  // namespace vela
