/*
 * Implements a check box with two or three states, drawn from icon font glyphs and, when animated,
 * a tick that is stroked in step by step. Mouse, Space, accelerator and the accessible action all
 * end in Toggle, which picks the next state and leaves the change to SetState. SetState starts the
 * timer whose ticks advance FAnimationStatus from 0 to 100, and PaintBuffer reads that number to
 * decide how much of the tick to draw. Painting relies on colours and rectangles worked out
 * beforehand, so whatever changes their inputs must call UpdateColors or UpdateRects before the
 * repaint.
 */
#include "vela/controls/Checkbox.hpp"

#include <algorithm>

#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Accelerator.hpp"
#include "vela/foundation/GDI.hpp"
#include "vela/foundation/GDIColor.hpp"
#include "vela/foundation/Graphics.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {

namespace {
// These code points lie in Unicode's private use area, so only a suitable icon font gives them a
// picture; DrawGlyph resolves the font for that reason.
constexpr wchar_t kBoxGlyph[] = L"\uE003", kCheckedGlyph[] = L"\uE005", kFilledBoxGlyph[] = L"\uE73B",
                  kGrayedGlyph[] = L"\uE73C";
constexpr TColor kDisabledGrey = 0x808080;
constexpr float kStrokeWidth = 1.8f;
}  // namespace

PLATFORM_CLASS_INFO(FXCheckBox) {
  c.Object(L"CustomColors", &FXCheckBox::GetCustomColors);
  c.Object(L"IconFont", &FXCheckBox::GetIconFont);
  c.Property(L"AllowGrayed", &FXCheckBox::GetAllowGrayed, &FXCheckBox::SetAllowGrayed, false);
  c.Property(L"State", &FXCheckBox::GetState, &FXCheckBox::SetState, FXCheckBoxState::Unchecked);
  c.Property(L"TextSpacing", &FXCheckBox::GetTextSpacing, &FXCheckBox::SetTextSpacing, 6);
  // Shown only: State already stores it.
  c.Property(L"Checked", &FXCheckBox::GetChecked, nullptr, false);
  c.Property(L"AutomaticCursorPointer", &FXCheckBox::GetAutomaticCursorPointer,
             &FXCheckBox::SetAutomaticCursorPointer, false);
  c.Property(L"Text", &FXCheckBox::GetText, &FXCheckBox::SetText, std::wstring(L"Fluent Checkbox"));
  c.Object(L"Font", &FXCheckBox::GetFont);
  c.Property(L"WordWrap", &FXCheckBox::GetWordWrap, &FXCheckBox::SetWordWrap, true);
  c.Property(L"AnimationEnabled", &FXCheckBox::GetAnimationEnabled, &FXCheckBox::SetAnimationEnabled, true);
  c.Event(L"OnChange", &FXCheckBox::OnChange);
}

FXCheckBox::FXCheckBox(platform::TComponent* AOwner)
    : FXWindowsControl(AOwner),
      FTextFont(std::make_unique<platform::TFont>()),
      FIconFont(std::make_unique<platform::TFont>()),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FIconAccentColors(std::make_unique<FXSingleColorStateSet>()),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FAnimateTimer(std::make_unique<platform::TTimer>(nullptr)) {
  FAutoFocusLine = true;
  FTextFont->SetName(ThemeManager->GetFormFont());
  FTextFont->SetHeight(ThemeManager->GetFormFontHeight());
  FIconFont->SetName(ThemeManager->GetIconFont());
  FIconFont->SetSize(16);
  // Attached only after the theme's names and sizes are in place, so that setting them up does not
  // run it. UpdateRects is needed because the icon column's width is measured in the text font.
  FTextFont->OnChange = FIconFont->OnChange = [this](platform::TObject*) {
    UpdateRects();
    Invalidate();
  };
  // The timer stays off until SetState starts an animation, and AnimationTick turns it off again.
  FAnimateTimer->SetEnabled(false);
  FAnimateTimer->SetInterval(1);
  FAnimateTimer->OnTimer = [this](platform::TObject* Sender) { AnimationTick(Sender); };
  SetBounds(GetLeft(), GetTop(), 180, 30);
  UpdateRects();
  UpdateColors();
}

FXCheckBox::~FXCheckBox() {
  // The timer goes first, so that no tick can reach a control that is being taken apart. The font
  // handlers capture this too and are cleared for the same reason.
  FAnimateTimer.reset();
  FTextFont->OnChange = FIconFont->OnChange = nullptr;
}

void FXCheckBox::SetParent(platform::TWinControl* Value) {
  FXWindowsControl::SetParent(Value);
  // The background is derived from the parent's colour, so a new parent means new colours.
  UpdateColors();
  UpdateRects();
  Invalidate();
}

void FXCheckBox::UpdateTheme(bool) {
  UpdateColors();
  UpdateRects();
  Invalidate();
}

void FXCheckBox::UpdateColors() {
  FDrawColors->Assign(ThemeManager->SystemColor.get());
  // A disabled box returns before the custom colours are looked at: its glyph and text are grey
  // whether or not they are enabled.
  if (!GetEnabled()) {
    FIconAccentColors->LoadColors(kDisabledGrey, ChangeColorBrightness(kDisabledGrey, -25),
                                  ChangeColorBrightness(kDisabledGrey, 25));
    FDrawColors->SetForeGround(kDisabledGrey);
    return;
  }
  TColor accent;
  if (FCustomColors->GetEnabled()) {
    accent = FCustomColors->GetAccent();
    FDrawColors->SetForeGround(ExtractColor(*FCustomColors, FXColorType::Foreground));
    FDrawColors->SetBackGround(ExtractColor(*FCustomColors, FXColorType::BackGround));
  } else {
    accent = ThemeManager->GetAccentColor();
    FDrawColors->SetForeGround(ThemeManager->SystemColor->GetForeGround());
    FDrawColors->SetBackGround(GetParentBackgroundColor(FDrawColors->GetBackGround()));
  }
  FDrawColors->SetAccent(accent);
  // The theme's accent in each state in the shade that keeps a control's contrast on the page
  // (darker on a light page, lighter on a dark one); designed colours stay as designed.
  auto shade = [&](TColor c) {
    return FCustomColors->GetEnabled() ? c : ColorWithContrast(c, FDrawColors->GetBackGround(), kControlContrast);
  };
  // This must come after the background is set above, because shade measures contrast against it.
  // The three shades are the accent itself, one 25 darker and one 25 lighter.
  FIconAccentColors->LoadColors(shade(accent), shade(ChangeColorBrightness(accent, -25)),
                                shade(ChangeColorBrightness(accent, 25)));
}

void FXCheckBox::UpdateRects() {
  platform::TCanvas& canvas = GetBufferCanvas();
  canvas.SetFont(*FTextFont);
  // If the glyph measures 16 and the spacing is 6, IconRect runs from 0 to 28 and TextRect starts
  // at 34.
  const int G = canvas.TextWidth(kBoxGlyph);
  IconRect = TRect{0, 0, G + 2 * FTextSpacing, GetHeight()};
  TextRect = TRect{IconRect.Right + FTextSpacing, 0, GetWidth(), GetHeight()};
}

void FXCheckBox::UpdateFocusRect() {
  // Around the box and its label, not the control's whole width.
  platform::TCanvas& canvas = GetBufferCanvas();
  // The buffer canvas is shared with the drawing methods, which put other fonts on it, so the text
  // font is selected again before measuring.
  canvas.SetFont(*FTextFont);
  const int textRight = TextRect.Left + canvas.TextWidth(FText) + FTextSpacing;
  FFocusRect = TRect{0, 0, std::min(textRight, GetClientWidth()), GetClientHeight()};
  FFocusRoundness = 8;
}

void FXCheckBox::DrawGlyph(const wchar_t* Glyph, TColor Color, int ExtraPoints) {
  platform::TCanvas& canvas = GetBufferCanvas();
  canvas.SetFont(*FIconFont);
  // A face that is not installed draws empty boxes: the theme's icon font stands in.
  canvas.GetFont().SetName(ThemeManager->ResolveIconFont(FIconFont->GetName()));
  // The size is taken from FIconFont and set on the canvas font, so the extra points do not add up
  // from one paint to the next.
  if (ExtraPoints) canvas.GetFont().SetSize(FIconFont->GetSize() + ExtraPoints);
  canvas.GetFont().SetColor(Color);
  DrawTextRect(canvas, IconRect, Glyph, FXTextFlags{FXTextFlag::Center, FXTextFlag::VerticalCenter}, 0);
}

void FXCheckBox::DrawCheckMark(TColor Color) {
  // B becomes a square as wide as IconRect, centred on its height. For an IconRect of 28 by 30 it
  // runs from y 1 to 29 with its centre at 14, 15, which puts P1 at 10, 14, P2 at 12, 17 and P3 at
  // 18, 11.
  TRect B = IconRect;
  B.Offset(0, B.Height() / 2 - B.Width() / 2);
  B.Bottom = B.Top + B.Width();
  const int W = B.Width(), H = B.Height();
  const TPoint C{B.Left + W / 2, B.Top + H / 2};
  const TPoint P1{C.X - W / 6, C.Y - H / 18}, P2{C.X - W / 12, C.Y + H / 10}, P3{C.X + W / 6, C.Y - H / 7};
  auto pen = MakeGDIPen(MakeGDIColor(Color, 255), kStrokeWidth);
  TLine first = MakeLine(P1, P2);
  // The first half of the animation draws the short stroke and the second half the long one. A
  // status of 25 gives half of the first stroke; 75 gives all of the first and half of the second.
  if (FAnimationStatus <= 50) first.ScaleToPercent(FAnimationStatus / 50.0 * 100);
  GDILine(GetBufferCanvas(), first, pen.get(), true);
  if (FAnimationStatus > 50) {
    TLine second = MakeLine(P2, P3);
    second.ScaleToPercent((FAnimationStatus - 50) / 50.0 * 100);
    GDILine(GetBufferCanvas(), second, pen.get(), true);
  }
}

void FXCheckBox::PaintBuffer() {
  SetColor(FDrawColors->GetBackGround());
  DrawBackground();
  platform::TCanvas& canvas = GetBufferCanvas();
  canvas.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  canvas.SetFont(*FTextFont);
  canvas.GetFont().SetColor(FDrawColors->GetForeGround());
  DrawTextRect(canvas, TextRect, FText,
               FWordWrap ? FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter}
                         : FXTextFlags{FXTextFlag::VerticalCenter},
               0, Mnemonics());

  const TColor glyph = FIconAccentColors->GetColor(FInteraction), back = FDrawColors->GetBackGround();
  switch (FState) {
    case FXCheckBoxState::Unchecked:
      DrawGlyph(kBoxGlyph, FDrawColors->GetForeGround());
      break;
    case FXCheckBoxState::Checked:
      if (!FAnimationEnabled) {
        DrawGlyph(kCheckedGlyph, glyph);
        break;
      }
      // The animated look stays in use after the animation has ended, with the status at 100. The
      // order matters: outline, then a fill one point larger, then the tick in the background
      // colour, which would vanish under the fill if drawn earlier.
      DrawGlyph(kBoxGlyph, glyph);
      DrawGlyph(kFilledBoxGlyph, glyph, 1);
      DrawCheckMark(back);
      break;
    case FXCheckBoxState::Grayed:
      if (!FAnimationEnabled) {
        DrawGlyph(kFilledBoxGlyph, glyph);
        DrawGlyph(kGrayedGlyph, back);
        break;
      }
      DrawGlyph(kFilledBoxGlyph, glyph);
      {
        // The dash leaves three tenths of the width free on either side: for an IconRect from 0 to
        // 28 the inset is 8 and the line runs from x 8 to 19.
        const int inset = static_cast<int>(std::lrint(0.3 * IconRect.Width()));
        const int y = IconRect.Top + IconRect.Height() / 2;
        auto pen = MakeGDIPen(MakeGDIColor(back, 255), kStrokeWidth);
        GDILine(canvas, MakeLine(TPoint{IconRect.Left + inset, y}, TPoint{IconRect.Right - inset - 1, y}), pen.get(),
                true);
      }
      break;
  }
  FXWindowsControl::PaintBuffer();
}

void FXCheckBox::SetState(FXCheckBoxState Value) {
  if (Value == FState) return;
  // Only the step from Unchecked to Checked is animated, and not while designing or loading. Any
  // other change jumps to 100; a timer still running then needs no stop here, since its next tick
  // reaches 105, is clamped to 100 and switches it off.
  if (FAnimationEnabled && Value == FXCheckBoxState::Checked && FState == FXCheckBoxState::Unchecked &&
      !ThemeManager->GetDesigning() && !IsReading()) {
    FAnimationStatus = 0;
    FAnimateTimer->SetEnabled(true);
  } else {
    FAnimationStatus = 100;
  }
  // The state is stored before OnChange runs, so the handler reads the new value. Setting that
  // same value again from the handler returns at the top and does not recurse.
  FState = Value;
  if (OnChange) OnChange(this);
  Invalidate();
  platform::NotifyAccessible(this, EVENT_OBJECT_STATECHANGE);
}

void FXCheckBox::DescribeAccessible(platform::TAccessibleNode& Node) {
  Node.Role = ROLE_SYSTEM_CHECKBUTTON;
  Node.Name = platform::StripAccel(FText);
  Node.KeyboardShortcut = platform::AccelShortcut(FText);
  if (FState == FXCheckBoxState::Checked) Node.State |= STATE_SYSTEM_CHECKED;
  if (FState == FXCheckBoxState::Grayed) Node.State |= STATE_SYSTEM_MIXED;
  Node.DefaultAction = FState == FXCheckBoxState::Unchecked ? L"Check" : L"Uncheck";
  // Assistive tools take the same path as a click, so OnChange and the animation follow as usual.
  Node.Action = [this] { Toggle(); };
}

void FXCheckBox::Toggle() {
  using S = FXCheckBoxState;
  // With the third state allowed the cycle is Unchecked, Checked, Grayed, Unchecked. Without it,
  // anything but Unchecked goes to Unchecked, including a Grayed state set by code.
  if (FAllowGrayed)
    SetState(FState == S::Checked ? S::Grayed : FState == S::Grayed ? S::Unchecked : S::Checked);
  else
    SetState(FState == S::Unchecked ? S::Checked : S::Unchecked);
}

void FXCheckBox::AnimationTick(platform::TObject*) {
  // Steps of 5 take the tick from 0 to 100 in 20 ticks; the last one goes from 95 to 100 and stops
  // the timer.
  FAnimationStatus += 5;
  if (FAnimationStatus > 99) {
    FAnimationStatus = 100;
    FAnimateTimer->SetEnabled(false);
  }
  Invalidate();
}

void FXCheckBox::SetAllowGrayed(bool Value) {
  if (Value == FAllowGrayed) return;
  FAllowGrayed = Value;
  // A state that is no longer allowed falls back to Unchecked. FState is written directly here, so
  // OnChange is not called.
  if (!Value && FState == FXCheckBoxState::Grayed) {
    FState = FXCheckBoxState::Unchecked;
    FAnimationStatus = 100;
    Invalidate();
  }
}

void FXCheckBox::SetTextSpacing(int Value) {
  FTextSpacing = Value;
  UpdateRects();
  Invalidate();
}

void FXCheckBox::SetText(const std::wstring& Value) {
  if (Value == FText) return;
  FText = Value;
  // TextRect does not depend on the text, so a repaint is enough. The accessible name does come
  // from it, hence the notification.
  Invalidate();
  platform::NotifyAccessible(this, EVENT_OBJECT_NAMECHANGE);
}

void FXCheckBox::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  Invalidate();
}

void FXCheckBox::InteractionStateChanged(FXControlState AState) {
  FXWindowsControl::InteractionStateChanged(AState);
  // The glyph's shade is picked by FInteraction at paint time.
  Invalidate();
}

void FXCheckBox::MouseMove(platform::TShiftState Shift, int X, int Y) {
  FXWindowsControl::MouseMove(Shift, X, Y);
  if (FAutomaticMouseCursor)
    SetCursor(platform::PtInRect(IconRect, TPoint{X, Y}) ? platform::crHandPoint : platform::crDefault);
}

void FXCheckBox::MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) {
  // A press that left the box before its release toggles nothing.
  if (Button == platform::TMouseButton::mbLeft && GetEnabled() && FInteraction == FXControlState::Press &&
      platform::PtInRect(GetClientRect(), TPoint{X, Y}))
    Toggle();
  FXWindowsControl::MouseUp(Button, Shift, X, Y);
}

// Space toggles; Enter is the default button's (the platform hands it on), so that it can
// never change the choice unseen.
void FXCheckBox::KeyPress(wchar_t& Key) {
  FXWindowsControl::KeyPress(Key);
  // Key is passed by reference, so this tests what the inherited handler left in it.
  if (Key == L' ' && GetEnabled()) Toggle();
}

// Its accelerator ("&Remove ...": Alt+R) takes the focus and toggles it, as a dialog's check
// box does.
bool FXCheckBox::DialogChar(wchar_t Key) {
  if (!platform::IsAccel(Key, FText) || !GetEnabled() || !GetVisible()) return false;
  if (CanFocus()) SetFocus();
  Toggle();
  return true;
}

void FXCheckBox::ScaleBy(int M, int D) {
  FXWindowsControl::ScaleBy(M, D);
  FTextFont->SetHeight(::MulDiv(FTextFont->GetHeight(), M, D));
  FIconFont->SetHeight(::MulDiv(FIconFont->GetHeight(), M, D));
  // MulDiv rounds to the nearest whole number: a spacing of 6 scaled by 144 / 96 becomes 9. The
  // rectangles are worked out again afterwards, because font changes above may have triggered that
  // with the old spacing.
  FTextSpacing = ::MulDiv(FTextSpacing, M, D);
  UpdateRects();
}

void FXCheckBox::Resize() {
  FXWindowsControl::Resize();
  UpdateRects();
}

void FXCheckBox::WndProc(platform::TMessage& Message) {
  if (Message.Msg == WM_SIZE) UpdateRects();
  FXWindowsControl::WndProc(Message);
  // Alt was pressed: the accelerator's underline shows now.
  if (Message.Msg == WM_UPDATEUISTATE && (HIWORD(Message.WParam) & UISF_HIDEACCEL) && platform::AccelChar(FText))
    Invalidate();
}

void FXCheckBox::EnabledChanged() {
  // Colours are switched first, so that a repaint requested by the inherited method already uses
  // them.
  UpdateColors();
  FXWindowsControl::EnabledChanged();
}

}  // namespace vela
