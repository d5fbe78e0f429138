/*
 * Builds a message window from nothing on each call, shows it modally and deletes it again.
 * ExecuteInherited makes the form, its labels and the footer, growing the client area as it goes;
 * Execute then adds the buttons, picks the default one and hands over to ModalExecution. Sizes
 * derive from the text font's average letter and from FButtonHeight and FButtonOffset, which
 * ExecuteInherited must have set before CreateButtons places anything. The buttons' look comes
 * from one design button that is never shown and also lends its canvas for measuring text.
 */
#include "vela/forms/Dialogs.hpp"

#include <dwmapi.h>

#include <algorithm>

#include "platform/core/Handle.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Screen.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {

using platform::TMsgDlgBtn;

// "OK" as Windows spells it.
const std::array<std::wstring, 12> ButtonCaptions{L"Yes",   L"No",  L"OK",        L"Cancel",     L"Abort", L"Retry",
                                                  L"Ignore", L"All", L"No to All", L"Yes to All", L"Help",  L"Close"};

// Has to cover the same members as ButtonCaptions: CreateButtons gives each button this result,
// and Execute finds the button again by it. A value outside the enum gives mrNone.
platform::TModalResult ButtonModalResult(TMsgDlgBtn Button) {
  switch (Button) {
    case TMsgDlgBtn::mbYes: return platform::mrYes;
    case TMsgDlgBtn::mbNo: return platform::mrNo;
    case TMsgDlgBtn::mbOK: return platform::mrOk;
    case TMsgDlgBtn::mbCancel: return platform::mrCancel;
    case TMsgDlgBtn::mbAbort: return platform::mrAbort;
    case TMsgDlgBtn::mbRetry: return platform::mrRetry;
    case TMsgDlgBtn::mbIgnore: return platform::mrIgnore;
    case TMsgDlgBtn::mbAll: return platform::mrAll;
    case TMsgDlgBtn::mbNoToAll: return platform::mrNoToAll;
    case TMsgDlgBtn::mbYesToAll: return platform::mrYesToAll;
    case TMsgDlgBtn::mbHelp: return platform::mrHelp;
    case TMsgDlgBtn::mbClose: return platform::mrClose;
  }
  return platform::mrNone;
}

namespace {

// Bounds the loops that cast a bit number to TMsgDlgBtn and index ButtonCaptions with it, so the
// table must stay in the enum's order.
constexpr int kMemberCount = static_cast<int>(ButtonCaptions.size());

// Windows 11 draws a window's one-pixel border and its shadow itself: the dialog asks for the
// rounded corners of its dialogs and, in the dark theme, the dark frame. Systems without these
// attributes (Windows 10, Wine) ignore them and draw their own frame.
void UseSystemFrame(HWND Window, bool Dark) {
  constexpr DWORD kUseImmersiveDarkMode = 20, kWindowCornerPreference = 33, kRoundCorners = 2;
  // The attribute is read as a four-byte BOOL, so the one-byte bool is widened before its address
  // and size are passed.
  const BOOL dark = Dark;
  ::DwmSetWindowAttribute(Window, kUseImmersiveDarkMode, &dark, sizeof dark);
  ::DwmSetWindowAttribute(Window, kWindowCornerPreference, &kRoundCorners, sizeof kRoundCorners);
}

}  // namespace

FXDialogBox::FXDialogBox()
    : FTitleFont(std::make_unique<platform::TFont>()),
      FTextFont(std::make_unique<platform::TFont>()),
      FButtonDesign(std::make_unique<FXButton>(nullptr)),
      FFormColor(platform::clWindow) {
  FTitleFont->SetName(L"Segoe UI Bold");
  FTitleFont->SetSize(14);
  FTitleFont->SetColor(platform::clBlack);
  FTextFont->SetName(L"Segoe UI");
  FTextFont->SetSize(11);
  FTextFont->SetColor(platform::clBlack);
}

FXDialogBox::~FXDialogBox() = default;

platform::TSize FXDialogBox::Measure(const platform::TFont& Font, const std::wstring& Text) {
  // Any surface will do: the design button's buffer is there already.
  platform::TCanvas& canvas = FButtonDesign->GetBufferCanvas();
  canvas.SetFont(Font);
  return canvas.TextExtent(Text);
}

// Value must not be null. Its look is applied to the dialog's own design button, which stays the
// same object.
void FXDialogBox::SetButtonDesign(FXButton* Value) { ApplyButtonDesign(*FButtonDesign, *Value); }

void FXDialogBox::ExecuteInherited() {
  Form = new FXForm(platform::Application, 0);
  Form->GetConstraints()->SetMinWidth(300);
  Form->SetPosition(platform::TPosition::poScreenCenter);
  Form->SetBorderStyle(platform::TFormBorderStyle::bsSizeable);
  Form->SetBorderIcons({});
  // The title names the window (the taskbar and Alt+Tab show it); it is drawn inside the window,
  // so the title bar leaves it out. Screen readers name the window by it.
  Form->SetCaption(FTitle);
  if (platform::TTitleBar* bar = Form->GetCustomTitleBar()) bar->SetShowCaption(false);
  Form->SetAccessibleName(FTitle);

  FFormColor = Form->GetColor();
  const TColor rgb = platform::ColorToRGB(FFormColor);
  // The plain average of the three channels decides the text colour: a dark form of 32, 32, 32
  // gives 32 and white text, a light one of 243, 243, 243 gives 243 and black. Exactly 155 still
  // counts as dark.
  const int grey = (GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3;
  FTextFont->SetColor(grey <= 155 ? 0xFFFFFF : 0x000000);
  FTitleFont->SetColor(FTextFont->GetColor());
  Form->SetFont(FTextFont.get());

  // The average letter is the unit of the layout: 52 letters measuring 364 by 20 pixels give X = 7
  // and Y = 20, so the left margin below is 6 * 7 / 2 = 21 pixels and the title starts at 2 * 20 =
  // 40.
  const platform::TSize letters = Measure(*FTextFont, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  DialogUnits = TPoint{letters.cx / 52, letters.cy};
  const int X = DialogUnits.X, Y = DialogUnits.Y;

  FTitlebarHeight = Form->GetTitlebarHeight();
  // The client area starts as the title bar alone; the text and then the buttons add their own
  // height to it.
  Form->SetClientHeight(FTitlebarHeight);
  Form->SetClientWidth(0);

  if (PromptCreation) {
    // L is the widest line in average letters: the text's own length up to 80 characters, 65 for a
    // longer text. With X = 7, 40 characters allow 280 pixels and 200 characters allow 455. A
    // title wider than that raises the limit to its own width, which also keeps the clamp's lower
    // bound from passing its upper one.
    int L = static_cast<int>(FText.size());
    if (L / 80.0 > 1) L = 65;
    MainPrompt = new platform::TLabel(Form);
    MainPrompt->SetParent(Form);
    MainPrompt->SetParentColor(true);
    MainPrompt->SetCaption(FTitle);
    MainPrompt->SetFont(FTitleFont.get());
    MainPrompt->SetLeft(::MulDiv(6, X, 2));
    MainPrompt->SetTop(::MulDiv(2, Y, 1));
    MainPrompt->SetWordWrap(false);

    Prompt = new platform::TLabel(Form);
    Prompt->SetParent(Form);
    Prompt->SetParentColor(true);
    Prompt->SetCaption(FText);
    Prompt->SetFont(FTextFont.get());
    Prompt->SetLeft(::MulDiv(6, X, 2));
    Prompt->SetTop(::MulDiv(2, Y, 1) + MainPrompt->GetTop() + FTitlebarHeight);
    Prompt->SetLayout(platform::TTextLayout::tlCenter);
    // Sized to the text on one line, within the widths, then wrapped at that width.
    Prompt->SetWidth(std::clamp(Prompt->GetWidth(), MainPrompt->GetWidth(), std::max(::MulDiv(L, X, 1), MainPrompt->GetWidth())));
    Prompt->SetWordWrap(true);
    // Without a title the text moves up into the title's place.
    if (MainPrompt->GetCaption().empty()) Prompt->SetTop(MainPrompt->GetTop());
    // Reads the label's height, so it has to follow the wrapping and the move above.
    Form->SetClientHeight(Form->GetHeight() + Prompt->GetTop() + Prompt->GetHeight() - FTitlebarHeight);
    Form->SetClientWidth(2 * Prompt->GetLeft() + Prompt->GetWidth());
  }

  if (HasButtons) {
    {
      // A throwaway button takes on the design so that its height can be read; the answer buttons
      // get 0.8 of it, rounded down, so 40 gives 32.
      FXButton measuring(nullptr);
      ApplyButtonDesign(measuring, *FButtonDesign);
      FButtonHeight = static_cast<int>(0.8 * measuring.GetHeight());
    }
    Form->SetClientHeight(Form->GetClientHeight() + FButtonHeight);
    FButtonOffset = ::MulDiv(1, Y, 2);
    Footer = new platform::TLabel(Form);
    Footer->SetParent(Form);
    Footer->SetAnchors({platform::TAnchorKind::akLeft, platform::TAnchorKind::akBottom});
    // An empty caption would shrink an autosized label to nothing, and a transparent one would not
    // fill its strip with colour.
    Footer->SetAutoSize(false);
    Footer->SetTransparent(false);
    Footer->SetCaption(L"");
    Footer->SetColor(ChangeColorBrightness(FFormColor, -10));
    // One offset above and one below the buttons, matching the top that CreateButtons computes.
    // With a client height of 300, buttons of 32 and an offset of 10, the strip is 52 high and
    // starts at 248, and the buttons run from 258 to 290.
    const int height = FButtonHeight + 2 * FButtonOffset;
    Footer->SetBounds(0, Form->GetClientHeight() - height, Form->GetClientWidth(), height);
    Footer->SetVisible(true);
  }
}

platform::TModalResult FXDialog::Execute() {
  // Building sets many properties of each button; each is rendered once, when all are set.
  FXRenderBatch batch;
  ExecuteInherited();
  Form->GetConstraints()->SetMinHeight(Form->GetClientHeight());
  Form->SetClientWidth(Form->GetClientWidth() + FButtonOffset);
  // The footer isn't anchored to the right, so its width is set again after each change of the
  // client width.
  if (Footer) Footer->SetBounds(0, Form->GetClientHeight() - Footer->GetHeight(), Form->GetClientWidth(), Footer->GetHeight());
  CreateButtons(FButtons);

  using B = TMsgDlgBtn;
  // HandleEscape looks for this flag. FindButton can't return null here or below, because
  // CreateButtons has just made a button for each member in the set.
  if (FButtons.Contains(B::mbCancel)) FindButton(platform::mrCancel)->SetCancel(true);
  if (FButtons.Contains(B::mbOK))
    FindButton(platform::mrOk)->SetDefault(true);
  else if (FButtons.Contains(B::mbYes))
    FindButton(platform::mrYes)->SetDefault(true);
  // Runs whatever was chosen above. Without All or Yes to All the lowest member in the set becomes
  // a default: for Abort, Retry and Ignore that is Abort.
  if (FButtons.Contains(B::mbAll)) {
    FindButton(platform::mrAll)->SetDefault(true);
  } else if (FButtons.Contains(B::mbYesToAll)) {
    FindButton(platform::mrYesToAll)->SetDefault(true);
  } else {
    for (int bit = 0; bit < kMemberCount; ++bit)
      if (FButtons.Contains(static_cast<B>(bit))) {
        FindButton(ButtonModalResult(static_cast<B>(bit)))->SetDefault(true);
        break;
      }
  }
  HighlightDefaultButton();

  // Keys: Enter and Space press the focused button, which starts as the first default one;
  // Esc answers like the Cancel button, or like a closed window.
  Form->OnKeyDown = [this](platform::TObject*, WORD& Key, platform::TShiftState) { HandleEscape(Key); };
  // Runs backwards so that the last assignment, and with it the focus, goes to the default button
  // with the lowest index. Each button gets the key handler too, since a key goes to the control
  // that has the focus.
  for (int i = Form->GetControlCount() - 1; i >= 0; --i)
    if (auto* button = dynamic_cast<FXButton*>(Form->GetControl(i))) {
      button->OnKeyDown = [this](platform::TObject*, WORD& Key, platform::TShiftState) { HandleEscape(Key); };
      if (button->GetDefault()) Form->SetActiveControl(button);
    }
  // The batch stays in scope until the dialog has closed, so the buttons are rendered here, before
  // the modal loop starts.
  batch.Flush();
  return ModalExecution(true);
}

void FXDialog::HandleEscape(WORD Key) {
  if (Key != VK_ESCAPE) return;
  // Setting the modal result ends ShowModal just as a click on that button would; only a dialog
  // without a Cancel button is closed as a window.
  for (int i = 0; i < Form->GetControlCount(); ++i)
    if (auto* button = dynamic_cast<FXButton*>(Form->GetControl(i)); button && button->GetCancel()) {
      Form->SetModalResult(button->GetModalResult());
      return;
    }
  Form->Close();
}

// Places the buttons from right to left in member order, so Yes stands to the right of No. R is
// the left edge of the last one placed: with a form width of 320 and an offset of 10 it starts at
// 300, and buttons 90 wide land at 200, 100, 0 and -100.
void FXDialog::CreateButtons(platform::TMsgDlgButtons Buttons) {
  int R = Form->GetWidth() - 2 * FButtonOffset;
  const int T = Form->GetClientHeight() - FButtonHeight - FButtonOffset;
  // Bits without a member (12 to 15 of the 16) have no caption and make no button.
  for (int bit = 0; bit < kMemberCount; ++bit) {
    const auto member = static_cast<TMsgDlgBtn>(bit);
    if (!Buttons.Contains(member)) continue;
    auto* button = new FXButton(Form);
    button->SetParent(Form);
    button->SetAnchors({platform::TAnchorKind::akRight, platform::TAnchorKind::akBottom});
    const std::wstring& caption = ButtonCaptions[static_cast<size_t>(bit)];
    // Measured in the design's font, which the button itself receives only below. A caption of 30
    // pixels gets the minimum of 90, one of 60 gets 110.
    const int width = std::max(Measure(*FButtonDesign->GetFont(), caption).cx + 50, 90);
    button->SetBounds(R - width - FButtonOffset, T, width, FButtonHeight);
    button->SetModalResult(ButtonModalResult(member));
    button->SetText(caption);
    // Copies the button kind as well, so the accent of the default button has to be set after
    // this, as Execute does.
    ApplyButtonDesign(*button, *FButtonDesign);
    R -= width + FButtonOffset;
  }
  // Too many buttons for the width: R = -100 widens the form by 110, and the right anchors carry
  // the buttons along, leaving one offset at the left.
  if (R < 0) {
    Form->SetClientWidth(Form->GetClientWidth() - R + FButtonOffset);
    if (Footer) Footer->SetWidth(Form->GetClientWidth());
  }
}

FXDialog::FXDialog() = default;
FXDialog::~FXDialog() = default;

platform::TModalResult FXDialogBox::ModalExecution(bool FreeForm) {
  // Built at 96 dpi, shown at the monitor's.
  Form->ScaleToMonitor();
  // Equal minimum and maximum fix the size although the border style is a sizeable one. They are
  // taken after scaling, when the size is final.
  platform::TSizeConstraints& limits = *Form->GetConstraints();
  limits.SetMinWidth(Form->GetWidth());
  limits.SetMaxWidth(Form->GetWidth());
  limits.SetMinHeight(Form->GetHeight());
  limits.SetMaxHeight(Form->GetHeight());

  // Replaces the screen centring chosen at creation. The reference is the parent, else the main
  // form, else the screen: one from 100 to 900 puts a dialog 300 wide at 100 + 400 - 150 = 350.
  if (!FScreenCenter) {
    Form->SetPosition(platform::TPosition::poDesigned);
    TRect reference{0, 0, platform::Screen->GetWidth(), platform::Screen->GetHeight()};
    if (FParent)
      reference = FParent->GetBoundsRect();
    else if (auto* main = dynamic_cast<platform::TCustomForm*>(platform::Application->GetMainForm()))
      reference = main->GetBoundsRect();
    Form->SetLeft(reference.Left + reference.Width() / 2 - Form->GetWidth() / 2);
    Form->SetTop(reference.Top + reference.Height() / 2 - Form->GetHeight() / 2);
  }

  auto* fluentParent = dynamic_cast<FXForm*>(FParent);
  // Runs on a normal return and on an exception alike, after the result has been taken. The labels
  // belong to Form and go with it, so their pointers are cleared too.
  platform::ScopeExit release([&] {
    if (fluentParent) fluentParent->SetSmokeEffect(false);
    if (FreeForm) {
      delete Form;
      Form = nullptr;
      MainPrompt = Prompt = Footer = nullptr;
    }
  });
  if (fluentParent) fluentParent->SetSmokeEffect(true);
  UseSystemFrame(Form->GetHandle(), ThemeManager->GetDarkTheme());
  return Form->ShowModal();
}

// Must follow the choice of the default button, as it goes by the flag set there.
void FXDialogBox::HighlightDefaultButton() {
  for (int i = 0; i < Form->GetControlCount(); ++i)
    if (auto* button = dynamic_cast<FXButton*>(Form->GetControl(i)); button && button->GetDefault())
      button->SetButtonKind(FXButtonKind::Accent);
}

FXButton* FXDialogBox::FindButton(platform::TModalResult ModalResult) const {
  FXButton* found = nullptr;
  for (int i = 0; i < Form->GetControlCount(); ++i)
    if (auto* button = dynamic_cast<FXButton*>(Form->GetControl(i)); button && button->GetModalResult() == ModalResult)
      found = button;
  return found;
}

// Copies looks only: caption, bounds and modal result stay as they are, so it can be applied
// before or after those are set.
void FXDialogBox::ApplyButtonDesign(FXButton& Button, FXButton& Design) {
  Button.SetCustomColors(Design.GetCustomColors());
  Button.SetCustomButtonColors(Design.GetCustomButtonColors());
  Button.SetFont(Design.GetFont());
  Button.SetWordWrap(Design.GetWordWrap());
  Button.SetImageLayout(Design.GetImageLayout());
  Button.SetLayoutHorizontal(Design.GetLayoutHorizontal());
  Button.SetLayoutVertical(Design.GetLayoutVertical());
  Button.SetButtonKind(Design.GetButtonKind());
  Button.SetRoundness(Design.GetRoundness());
}

}  // namespace vela
