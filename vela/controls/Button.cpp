#include "vela/controls/Button.hpp"

#include "vela/controls/ButtonLayout.hpp"

#include <cmath>

#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Accelerator.hpp"
#include "platform/ui/Form.hpp"
#include "vela/foundation/Animations.hpp"
#include "vela/foundation/GDI.hpp"
#include "vela/foundation/GDIColor.hpp"
#include "vela/foundation/Graphics.hpp"
#include "vela/popup/PopupMenu.hpp"
#include "vela/theme/ThemeManager.hpp"
#include "vela/foundation/SystemQueries.hpp"

namespace vela {

using platform::TTimer;

namespace {

// Halves round to even, as the layout rules are written.
int RoundHalfEven(double Value) { return static_cast<int>(std::lrint(Value)); }

constexpr wchar_t kChevronGlyph[] = L"\uE70D";
// The first wait is ten times the later ones, so an ordinary short press ends before any repeat.
constexpr unsigned kFirstRepeat = 500, kNextRepeats = 50;

}  // namespace

PLATFORM_CLASS_INFO(FXButton) {
  c.Object(L"CustomColors", &FXButton::GetCustomColors);
  c.Object(L"CustomButtonColors", &FXButton::GetCustomButtonColors);
  c.Property(L"Checked", &FXButton::GetChecked, &FXButton::SetChecked, false);
  c.Property(L"ShowText", &FXButton::GetShowText, &FXButton::SetShowText, true);
  c.Property(L"Text", &FXButton::GetText, &FXButton::SetText, std::wstring(L"Button"));
  c.Object(L"Font", &FXButton::GetFont);
  c.Property(L"WordWrap", &FXButton::GetWordWrap, &FXButton::SetWordWrap, true);
  c.Object(L"Image", &FXButton::GetImage);
  c.Property(L"ImageScale", &FXButton::GetImageScale, &FXButton::SetImageScale, 1.25);
  c.Property(L"ImageLayout", &FXButton::GetImageLayout, &FXButton::SetImageLayout, FXDrawLayout::Left);
  c.Property(L"LayoutHorizontal", &FXButton::GetLayoutHorizontal, &FXButton::SetLayoutHorizontal, FXLayout::Center);
  c.Property(L"LayoutVertical", &FXButton::GetLayoutVertical, &FXButton::SetLayoutVertical, FXLayout::Center);
  c.Property(L"ButtonKind", &FXButton::GetButtonKind, &FXButton::SetButtonKind, FXButtonKind::Normal);
  c.Property(L"AutomaticCursorPointer", &FXButton::GetAutomaticCursorPointer, &FXButton::SetAutomaticCursorPointer,
             true);
  c.Property(L"Roundness", &FXButton::GetRoundness, &FXButton::SetRoundness, 10);
  c.Property(L"HyperLinkURL", &FXButton::GetHyperLinkURL, &FXButton::SetHyperLinkURL);
  c.Property(L"DropDown", &FXButton::GetDropDown, &FXButton::SetDropDown);
  c.Property(L"Margin", &FXButton::GetMargin, &FXButton::SetMargin, 0);
  c.Property(L"RepeatWhenPressed", &FXButton::GetRepeatWhenPressed, &FXButton::SetRepeatWhenPressed, false);
  c.Property(L"Animation", &FXButton::GetAnimation, &FXButton::SetAnimation, true);
  c.Property(L"Detail", &FXButton::GetDetail, &FXButton::SetDetail, FXDetailType::None);
  c.Property(L"LineWidth", &FXButton::GetLineWidth, &FXButton::SetLineWidth, 3.0);
  c.Property(L"StateText", &FXButton::GetStateText, &FXButton::SetStateText, std::wstring(L"Success"));
  c.Object(L"StateImage", &FXButton::GetStateImage);
  c.Property(L"StateEnabled", &FXButton::GetStateEnabled, &FXButton::SetStateEnabled, false);
  c.Property(L"StateDuration", &FXButton::GetStateDuration, &FXButton::SetStateDuration, 1000);
  c.Property(L"AutoStateToggle", &FXButton::GetAutoStateToggle, &FXButton::SetAutoStateToggle, false);
  c.Property(L"Default", &FXButton::GetDefault, &FXButton::SetDefault, false);
  c.Property(L"Cancel", &FXButton::GetCancel, &FXButton::SetCancel, false);
  c.Property(L"ModalResult", &FXButton::GetModalResult, &FXButton::SetModalResult, platform::mrNone);
  c.Event(L"OnCheck", &FXButton::OnCheck);
  c.Event(L"OnOpenLink", &FXButton::OnOpenLink);
  c.Event(L"OnDropDown", &FXButton::OnDropDown);
  c.Event(L"OnBeforeModalResult", &FXButton::OnBeforeModalResult);
}

FXButton::FXButton(platform::TComponent* AOwner)
    : FXWindowsControl(AOwner),
      FTextFont(std::make_unique<platform::TFont>()),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FCustomButtonColors(std::make_unique<FXColorStateSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FButtonColors(std::make_unique<FXColorStateSet>()),
      FImage(std::make_unique<FXIconSelect>(this)),
      FStateImage(std::make_unique<FXIconSelect>(this)) {
  FAutoFocusLine = true;
  FTextFont->SetName(ThemeManager->GetFormFont());
  FTextFont->SetHeight(ThemeManager->GetFormFontHeight());
  // Hooked up after the name and height are set, so these first changes do not trigger a layout.
  FTextFont->OnChange = [this](platform::TObject*) { Relayout(); };
  SetBounds(GetLeft(), GetTop(), 140, 35);
  // Without a parent this returns at once; SetParent then does the first real layout.
  UpdateRects();
  UpdateColors();
}

FXButton::~FXButton() {
  // Timers and the font call back into the button; they go before its fields do.
  FAutoStopState.reset();
  FAutoRepeat.reset();
  FTextFont->OnChange = nullptr;
}

void FXButton::SetParent(platform::TWinControl* Value) {
  FXWindowsControl::SetParent(Value);
  // The background comes from the parent.
  UpdateColors();
  UpdateRects();
  Invalidate();
}

void FXButton::CreateParams(platform::TCreateParams& Params) {
  FXWindowsControl::CreateParams(Params);
  // The text is also the window's, for tools that read captions.
  Params.Caption = FText;
}

void FXButton::UpdateTheme(bool) {
  UpdateColors();
  UpdateRects();
  Invalidate();
}

// Finds the first checked button among the parent's children, in control order and whatever its
// kind; this button takes part too. With no parent or nothing checked, the result is the button's
// own tag.
std::intptr_t FXButton::GetCheckedTag() const {
  if (platform::TWinControl* parent = GetParent())
    for (int i = 0; i < parent->GetControlCount(); ++i)
      if (auto* button = dynamic_cast<FXButton*>(parent->GetControl(i)); button && button->FChecked)
        return button->GetTag();
  return GetTag();
}

// Measuring, painting, accelerators and the accessible name all read the text here, so switching
// the state changes them together.
const std::wstring& FXButton::GetDisplayText() const { return FStateEnabled ? FStateText : FText; }

FXIconSelect* FXButton::GetDisplayImage() const { return FStateEnabled ? FStateImage.get() : FImage.get(); }

// Measures a fixed sample, so the line height depends on the font and not on the current text, and
// an empty text still has a height.
int FXButton::MeasureTextHeight() {
  platform::TCanvas& canvas = GetBufferCanvas();
  canvas.SetFont(*FTextFont);
  return canvas.TextHeight(L"ABC...");
}

int FXButton::MeasureTextWidth() {
  if (!FShowText) return 0;
  platform::TCanvas& canvas = GetBufferCanvas();
  canvas.SetFont(*FTextFont);
  return canvas.TextWidth(platform::StripAccel(GetDisplayText()));
}

void FXButton::UpdateColors() {
  const bool dark = ThemeManager->GetDarkTheme();
  FDrawColors->Assign(ThemeManager->SystemColor.get());
  if (FCustomColors->GetEnabled()) FDrawColors->LoadFrom(*FCustomColors, dark);
  FDrawColors->SetBackGround(GetParentBackgroundColor(FDrawColors->GetBackGround()));

  const TColor back = FDrawColors->GetBackGround(), fore = FDrawColors->GetForeGround(),
               accent = FDrawColors->GetAccent(), interior = FDrawColors->GetBackGroundInterior();
  FStrokeColor = interior;
  if (FCustomButtonColors->GetEnabled()) {
    FButtonColors->LoadFrom(*FCustomButtonColors, dark);
  } else {
    FXButtonKind kind = FButtonKind;
    if (kind == FXButtonKind::Toggle) kind = FChecked ? FXButtonKind::Accent : FXButtonKind::Normal;
    const int A = dark ? 10 : -10, B = dark ? -5 : 5;
    platform::TCursor cursor = platform::crDefault;
    FXColorStateSet& c = *FButtonColors;
    auto neutral = [&](TColor base) {
      c.SetBackgroundNone(base);
      c.SetBackgroundHover(ChangeColorBrightness(base, A));
      c.SetBackgroundPress(ChangeColorBrightness(interior, -A));
      c.SetForeGroundNone(fore);
      c.SetForeGroundHover(fore);
      c.SetForeGroundPress(ColorBlend(fore, base, 100));
    };
    switch (kind) {
      case FXButtonKind::Accent: {
        // The fill in the accent's shade that keeps the text (the page's colour) readable on it.
        const TColor fill = ColorWithContrast(accent, back, kTextContrast);
        FBorderWidth = 1.0;
        c.SetBackgroundNone(fill);
        c.SetBackgroundHover(ColorWithContrast(ChangeColorBrightness(fill, -A), back, kTextContrast));
        c.SetBackgroundPress(ChangeColorBrightness(fill, B - A));
        c.SetForeGroundNone(back);
        c.SetForeGroundHover(back);
        c.SetForeGroundPress(ColorBlend(back, fill, 100));
        break;
      }
      case FXButtonKind::Link: {
        const TColor link = ColorWithContrast(accent, back, kTextContrast);
        cursor = platform::crHandPoint;
        FBorderWidth = 0;
        c.SetBackgroundNone(back);
        c.SetBackgroundHover(ChangeColorBrightness(back, A));
        c.SetBackgroundPress(ChangeColorBrightness(back, B));
        c.SetForeGroundNone(link);
        c.SetForeGroundHover(link);
        c.SetForeGroundPress(ChangeColorBrightness(link, -A));
        break;
      }
      case FXButtonKind::Flat:
        FBorderWidth = 0;
        neutral(back);
        break;
      default:
        FBorderWidth = 1.0;
        neutral(ChangeColorBrightness(interior, B));
        // A stroke that shows the button's shape on the page, as Fluent's buttons have one.
        FStrokeColor = ColorWithContrast(back, back, kControlContrast);
        break;
    }
    if (FAutomaticMouseCursor && !IsReading()) SetCursor(cursor);
  }

  if (!GetEnabled()) {
    FDrawColors->SetAccent(ColorToGrayscale(FDrawColors->GetAccent()));
    FButtonColors->SetBackgroundNone(ColorToGrayscale(FButtonColors->GetBackgroundNone()));
    FButtonColors->SetForeGroundNone(ColorToGrayscale(FButtonColors->GetForeGroundNone()));
    FButtonColors->SetForeGroundNone(
        ColorBlend(FButtonColors->GetBackgroundNone(), FButtonColors->GetForeGroundNone(), 100));
  }
}

void FXButton::UpdateRects() {
  if (!GetParent()) return;
  TButtonLayoutInput in;
  in.Bounds = TRect{0, 0, GetWidth(), GetHeight()};
  in.TextHeight = MeasureTextHeight();
  in.TextWidth = MeasureTextWidth();
  in.LineWidth = FLineWidth;
  in.Margin = FMargin;
  in.Dropdown = FButtonKind == FXButtonKind::Dropdown;
  in.ImageEnabled = FImage->GetEnabled();
  in.WordWrap = FWordWrap;
  in.ImageScale = FImageScale;
  in.ImageLayout = FImageLayout;
  in.Horizontal = FHorizLayout;
  in.Vertical = FVertLayout;
  const TButtonLayout layout = LayOutButton(in);
  DrawRect = layout.Draw;
  CaptionRect = layout.Caption;
  // The indicator and the image keep their places where the layout gives them none.
  if (in.Dropdown) IndicatorRect = layout.Indicator;
  if (in.ImageEnabled) ImageRect = layout.Image;
  TheTextRect = layout.Text;
  FTextDrawFlags = layout.TextFlags;
}

// For changes that can move the text or the icon; setters that affect only the look call
// Invalidate alone.
void FXButton::Relayout() {
  UpdateRects();
  Invalidate();
}

void FXButton::PaintBuffer() {
  SetColor(FDrawColors->GetBackGround());
  DrawBackground();
  platform::TCanvas& canvas = GetBufferCanvas();

  TColor fill = FButtonColors->GetColor(false, FInteraction), text = FButtonColors->GetColor(true, FInteraction);
  if (FAnimationRunning) {
    const auto pos = static_cast<std::uint8_t>(FAnimPos);
    fill = ColorBlend(FButtonColors->GetColor(false, FPreviousInteraction), fill, pos);
    text = ColorBlend(FButtonColors->GetColor(true, FPreviousInteraction), text, pos);
  }

  TRect body{DrawRect.Left, DrawRect.Top, DrawRect.Right - 1, DrawRect.Bottom - 1};
  std::unique_ptr<Gdiplus::Pen> pen;
  int inset = 0;
  if (FDetail == FXDetailType::Outline) {
    const TGDIColor outline = MakeGDIColor(FDrawColors->GetBackGroundInterior(), 255);
    pen = MakeGDIPen(outline, static_cast<float>(FLineWidth));
    inset = RoundHalfEven(FLineWidth);
  } else if (FBorderWidth != 0) {
    pen = MakeGDIPen(MakeGDIColor(FStrokeColor, 255), static_cast<float>(FBorderWidth));
    inset = static_cast<int>(FBorderWidth);
  }
  body = TRect{body.Left + inset, body.Top + inset, body.Right - inset, body.Bottom - inset};
  if (body.Width() > 0) {
    auto brush = MakeGDIBrush(MakeGDIColor(fill, 255));
    GDIRoundRect(canvas, MakeRoundedRect(body, FRoundNess), brush.get(), pen.get(), true);
  }

  canvas.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  if (FShowText) {
    canvas.SetFont(*FTextFont);
    canvas.GetFont().SetColor(text);
    DrawTextRect(canvas, TheTextRect, GetDisplayText(), FTextDrawFlags, 0, Mnemonics());
  }
  if (FButtonKind == FXButtonKind::Dropdown) {
    canvas.SetFont(*FTextFont);
    canvas.GetFont().SetColor(text);
    canvas.GetFont().SetName(ThemeManager->GetIconFont());
    canvas.GetFont().SetHeight(ThemeManager->GetFormFontHeight());
    DrawTextRect(canvas, IndicatorRect, kChevronGlyph, FXTextFlags{FXTextFlag::Center, FXTextFlag::VerticalCenter}, 0);
  }
  if (FXIconSelect* image = GetDisplayImage(); image->GetEnabled()) {
    canvas.SetFont(*FTextFont);
    canvas.GetFont().SetColor(text);
    image->DrawIcon(canvas, ImageRect);
  }
  FXWindowsControl::PaintBuffer();
}

void FXButton::InteractionStateChanged(FXControlState AState) {
  FXWindowsControl::InteractionStateChanged(AState);
  Invalidate();
  // One fade at a time: a change during a running fade is picked up by PaintBuffer, so no second
  // one is started.
  if (FAnimation && !Creating() && !FAnimationRunning) StartCrossFade();
}

void FXButton::StartCrossFade() {
  // Raised before the start, so a state change arriving meanwhile does not launch another fade.
  FAnimationRunning = true;
  auto* fade = new TIntAni(true, TAniKind::akIn, TAniFunctionKind::afkLinear, 0, 255, nullptr, nullptr);
  fade->SetDuration(10);
  fade->SetStep(10);
  // The fade can outlive the button, so its handlers hold this watch rather than this, and must
  // test it for null before each use.
  auto target = FAlive.Watch();
  // Steps run on the main thread while the runner waits, so the runner is alive in them.
  fade->SetOnSync([target, fade](int) {
    FXButton* button = *target;
    if (!button) return;
    // Scales the progress to a byte for the blend: half way gives 127.
    button->FAnimPos = static_cast<int>(fade->GetPercent() * 255);
    // With no parent there is nothing to paint on, and in the designer the fade is not wanted, so
    // the runner is told to stop.
    if (!button->GetParent() || button->IsDesigning()) {
      fade->Terminate();
      return;
    }
    button->PaintBuffer();
  });
  fade->SetOnDone([target] {
    // Lowering the flag lets the next state change fade again and makes PaintBuffer use the plain
    // state colours.
    if (FXButton* button = *target) button->FAnimationRunning = false;
  });
  fade->Start();
}

// Describes the button as it is at the moment of asking. Name and shortcut come from the displayed
// text, so they follow the state text while that is shown.
void FXButton::DescribeAccessible(platform::TAccessibleNode& Node) {
  Node.Role = FButtonKind == FXButtonKind::Link       ? ROLE_SYSTEM_LINK
              : FButtonKind == FXButtonKind::Dropdown ? ROLE_SYSTEM_BUTTONMENU
                                                      : ROLE_SYSTEM_PUSHBUTTON;
  Node.Name = platform::StripAccel(GetDisplayText());
  Node.KeyboardShortcut = platform::AccelShortcut(GetDisplayText());
  Node.DefaultAction = FButtonKind == FXButtonKind::Link ? L"Jump" : L"Press";
  if (FInteraction == FXControlState::Press) Node.State |= STATE_SYSTEM_PRESSED;
  if (FDefault || FButtonKind == FXButtonKind::Accent) Node.State |= STATE_SYSTEM_DEFAULT;
  if (FButtonKind == FXButtonKind::Toggle && FChecked) Node.State |= STATE_SYSTEM_CHECKED;
  // Goes through Click, so an assistive tool triggers the same events and modal result as the
  // mouse.
  Node.Action = [this] { Click(); };
}

void FXButton::Click() {
  switch (FButtonKind) {
    case FXButtonKind::Toggle:
      // Changed before the event, so a handler reads the new value.
      SetChecked(!FChecked);
      if (OnCheck) OnCheck(this);
      break;
    case FXButtonKind::Dropdown:
      // Opens 5 pixels below the button's lower left corner. Without a menu only the event is
      // raised.
      if (FDropDown) FDropDown->PopupAtPoint(ClientToScreen(TPoint{0, GetHeight() + 5}));
      if (OnDropDown) OnDropDown(this);
      break;
    case FXButtonKind::Link:
      // An empty address opens nothing, but OnOpenLink is still raised, so a handler can do the
      // work itself.
      if (!FHyperLinkURL.empty()) ShellOpen(FHyperLinkURL);
      if (OnOpenLink) OnOpenLink(this);
      break;
    default:
      break;
  }
  // With a duration, a click turns the state on and the timer turns it off again. With duration 0
  // there is no timer, so each click flips it.
  if (FAutoStateToggle) SetStateEnabled(FStateDuration != 0 ? true : !FStateEnabled);
  if (platform::TCustomForm* form = GetParentForm()) {
    // The handler may clear this to keep the form's modal result as it is, for example when a
    // check of the input fails.
    bool sendModal = true;
    if (OnBeforeModalResult) OnBeforeModalResult(this, sendModal);
    if (sendModal) form->SetModalResult(FModalResult);
  }
  FXWindowsControl::Click();
}

bool FXButton::DialogKey(WORD Key) {
  if (Key != VK_RETURN || !FDefault || !GetEnabled() || !GetVisible()) return false;
  FPreviousInteraction = FXControlState::Press;
  Click();
  SetState(FXControlState::None, true, false);
  return true;
}

bool FXButton::WantsKey(WORD Key) const { return Key == VK_RETURN; }

bool FXButton::DialogChar(wchar_t Key) {
  // Matches against the displayed text. A disabled or hidden button returns false, which leaves
  // the key unhandled here.
  if (!platform::IsAccel(Key, GetDisplayText()) || !GetEnabled() || !GetVisible()) return false;
  if (CanFocus()) SetFocus();
  Click();
  return true;
}

void FXButton::KeyPress(wchar_t& Key) {
  // The inherited handler goes first and receives the key by reference, so the test below sees
  // whatever it left there.
  FXWindowsControl::KeyPress(Key);
  if ((Key != L'\r' && Key != L' ') || !GetEnabled()) return;
  // No mouse press took place, so the pressed state is set as the one to fade from; the key press
  // then shows the same release effect as a click.
  FPreviousInteraction = FXControlState::Press;
  Click();
  SetState(FXControlState::None, true, false);
}

void FXButton::MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) {
  FXWindowsControl::MouseDown(Button, Shift, X, Y);
  if (!FRepeatWhenPressed) return;
  // Set at every press, because an earlier hold leaves the timer at the shorter interval.
  RepeatTimer().SetInterval(kFirstRepeat);
  RepeatTimer().SetEnabled(true);
}

void FXButton::MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) {
  FXWindowsControl::MouseUp(Button, Shift, X, Y);
  // Tests the pointer instead of calling RepeatTimer, so a release does not create a timer just to
  // stop it.
  if (FRepeatWhenPressed && FAutoRepeat) FAutoRepeat->SetEnabled(false);
}

// Clicks first and then decides whether to go on: the timer stops once the button is no longer
// pressed, or when a handler has switched repeating off.
void FXButton::RepeatTimerTick(platform::TObject*) {
  Click();
  FAutoRepeat->SetInterval(kNextRepeats);
  if (!FRepeatWhenPressed || FInteraction != FXControlState::Press) FAutoRepeat->SetEnabled(false);
  Invalidate();
}

void FXButton::StateTimerTick(platform::TObject*) {
  SetStateEnabled(false);
  // Needed as well, because SetStateEnabled returns early when the state is already off and would
  // leave the timer running.
  FAutoStopState->SetEnabled(false);
}

// Made when first needed: a timer holds a message window, and most buttons never use theirs.
TTimer& FXButton::StateTimer() {
  if (!FAutoStopState) {
    FAutoStopState = std::make_unique<TTimer>(nullptr);
    FAutoStopState->SetEnabled(false);
    // The duration may have been set before the timer existed, so it is read here; later changes
    // arrive through SetStateDuration. A negative duration counts as 0.
    FAutoStopState->SetInterval(static_cast<unsigned>(std::max(FStateDuration, 0)));
    FAutoStopState->OnTimer = [this](platform::TObject* Sender) { StateTimerTick(Sender); };
  }
  return *FAutoStopState;
}

// Also made on first use. It gets no interval here, so MouseDown must set one before enabling it.
TTimer& FXButton::RepeatTimer() {
  if (!FAutoRepeat) {
    FAutoRepeat = std::make_unique<TTimer>(nullptr);
    FAutoRepeat->SetEnabled(false);
    FAutoRepeat->OnTimer = [this](platform::TObject* Sender) { RepeatTimerTick(Sender); };
  }
  return *FAutoRepeat;
}

void FXButton::ScaleBy(int M, int D) {
  FXWindowsControl::ScaleBy(M, D);
  // The text font is the button's own, in pixels; lines and corners grow with it.
  FTextFont->SetHeight(::MulDiv(FTextFont->GetHeight(), M, D));
  // The line width keeps its fraction, so 3 scaled by 5/4 becomes 3.75, while MulDiv rounds: a
  // margin of 5 scaled by 3/2 becomes 8.
  FLineWidth = FLineWidth * M / D;
  FRoundNess = ::MulDiv(FRoundNess, M, D);
  FMargin = ::MulDiv(FMargin, M, D);
  // The font change has already caused a layout, but with the old line width and margin, so it is
  // done once more.
  UpdateRects();
}

void FXButton::Resize() {
  FXWindowsControl::Resize();
  UpdateRects();
}

void FXButton::WndProc(platform::TMessage& Message) {
  if (Message.Msg == WM_SIZE) UpdateRects();
  FXWindowsControl::WndProc(Message);
  // Alt was pressed: the accelerator's underline shows now.
  if (Message.Msg == WM_UPDATEUISTATE && (HIWORD(Message.WParam) & UISF_HIDEACCEL) && platform::AccelChar(GetDisplayText()))
    Invalidate();
}

void FXButton::EnabledChanged() {
  // Before the inherited call, so a repaint it causes already finds the right colours.
  UpdateColors();
  FXWindowsControl::EnabledChanged();
}

// The menu is not owned. The button asks to be told when it is freed and withdraws from the old
// menu, so that one no longer reports to it.
void FXButton::SetDropDown(FXPopupMenu* Value) {
  if (Value == FDropDown) return;
  if (FDropDown) FDropDown->RemoveFreeNotification(this);
  FDropDown = Value;
  if (Value) Value->FreeNotification(this);
}

void FXButton::Notification(platform::TComponent* AComponent, platform::TOperation Operation) {
  FXWindowsControl::Notification(AComponent, Operation);
  // Without this, Click would call through a pointer to a freed menu.
  if (Operation == platform::TOperation::opRemove && AComponent == FDropDown) FDropDown = nullptr;
}

void FXButton::SetImage(FXIconSelect* Value) {
  // The contents are copied into the button's own object, so the caller keeps Value.
  FImage->Assign(Value);
  Relayout();
}

void FXButton::SetStateImage(FXIconSelect* Value) {
  FStateImage->Assign(Value);
  // While the state is off its image is not shown, so no layout is needed.
  if (FStateEnabled) Relayout();
}

void FXButton::SetText(const std::wstring& Value) {
  if (Value == FText) return;
  FText = Value;
  // Only a window that already exists needs this; one created later takes the text from
  // CreateParams.
  if (HandleAllocated()) ::SetWindowTextW(GetHandle(), FText.c_str());
  Relayout();
  // Sent last, so a tool that asks for the name in response gets the new text.
  platform::NotifyAccessible(this, EVENT_OBJECT_NAMECHANGE);
}

// Does not raise OnCheck; only Click does, so setting the value from code is silent. The colours
// are rebuilt because a toggle takes them from this flag.
void FXButton::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  UpdateColors();
  Invalidate();
}

void FXButton::SetShowText(bool Value) {
  if (Value == FShowText) return;
  FShowText = Value;
  Relayout();
}

void FXButton::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  Relayout();
}

void FXButton::SetImageScale(double Value) {
  if (Value == FImageScale) return;
  FImageScale = Value;
  Relayout();
}

void FXButton::SetImageLayout(FXDrawLayout Value) {
  if (Value == FImageLayout) return;
  FImageLayout = Value;
  Relayout();
}

void FXButton::SetLayoutHorizontal(FXLayout Value) {
  if (Value == FHorizLayout) return;
  FHorizLayout = Value;
  Relayout();
}

void FXButton::SetLayoutVertical(FXLayout Value) {
  if (Value == FVertLayout) return;
  FVertLayout = Value;
  Relayout();
}

// The kind affects colours, border, cursor and the strip for the dropdown mark, so both colours
// and layout are redone.
void FXButton::SetButtonKind(FXButtonKind Value) {
  if (Value == FButtonKind) return;
  FButtonKind = Value;
  UpdateColors();
  Relayout();
}

void FXButton::UpdateFocusRect() {
  FFocusRect = TRect{0, 0, GetClientWidth(), GetClientHeight()};
  FFocusRoundness = FRoundNess;
}

void FXButton::SetRoundness(int Value) {
  if (Value == FRoundNess) return;
  FRoundNess = Value;
  Invalidate();
}

void FXButton::SetMargin(int Value) {
  if (Value == FMargin) return;
  FMargin = Value;
  Relayout();
}

void FXButton::SetDetail(FXDetailType Value) {
  if (Value == FDetail) return;
  // No new layout: the insets in UpdateRects count the line width whether or not an outline is
  // drawn.
  FDetail = Value;
  Invalidate();
}

void FXButton::SetLineWidth(double Value) {
  if (Value == FLineWidth) return;
  FLineWidth = Value;
  Relayout();
}

void FXButton::SetStateText(const std::wstring& Value) {
  if (Value == FStateText) return;
  FStateText = Value;
  if (FStateEnabled) Relayout();
}

// Swaps between the normal and the state text and image. A duration other than 0 also starts the
// timer that switches back; with 0 the state stays until it is turned off.
void FXButton::SetStateEnabled(bool Value) {
  if (Value == FStateEnabled) return;
  FStateEnabled = Value;
  // Stopped first in both directions, so turning the state off early leaves no pending tick to cut
  // a later one short.
  if (FAutoStopState) FAutoStopState->SetEnabled(false);
  if (Value && FStateDuration != 0) StateTimer().SetEnabled(true);
  Relayout();
}

void FXButton::SetStateDuration(int Value) {
  if (Value == FStateDuration) return;
  FStateDuration = Value;
  // Only an existing timer needs the new interval; otherwise StateTimer reads the duration when it
  // makes one.
  if (FAutoStopState) FAutoStopState->SetInterval(static_cast<unsigned>(std::max(Value, 0)));
}

}  // namespace vela
