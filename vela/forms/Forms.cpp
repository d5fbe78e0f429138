/*
 * Runs a top-level window that follows the theme, hosts a title-bar panel and can dim itself.
 * UpdateTheme is the centre: it refreshes FDrawColors, moves the form to the new background at
 * once or through a fade, and then updates the themed components the form owns. Construction
 * prepares the panel and the dimming window, Loaded swaps in a designed panel, and the first
 * DoShow completes the title bar. Animations may outlive the form, so their callbacks reach it
 * only through a watch on FAlive.
 */
#include "vela/forms/Forms.hpp"

#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/HintWindow.hpp"
#include "platform/ui/Screen.hpp"
#include "vela/foundation/Animations.hpp"
#include "vela/controls/Controls.hpp"
#include "vela/popup/PopupMenu.hpp"
#include "vela/theme/ThemeManager.hpp"
#include "vela/theme/TitleBarColors.hpp"
#include "vela/controls/ToolTip.hpp"
#include "vela/foundation/SystemQueries.hpp"

namespace vela {

using platform::TFormBorderStyle;

namespace {
// Out of 255: the first leaves the form almost opaque, the second lets the dimmed content show
// through the black.
constexpr std::uint8_t kMicaAlpha = 251, kSmokeAlpha = 150;
}  // namespace

PLATFORM_CLASS_INFO(FXForm) {
  c.Property(L"MicaEffect", &FXForm::GetMicaEffect, &FXForm::SetMicaEffect);
  c.Property(L"SmokeEffect", &FXForm::GetSmokeEffect, &FXForm::SetSmokeEffect);
  c.Property(L"AllowThemeChangeAnimation", &FXForm::GetAllowThemeChangeAnimation,
             &FXForm::SetAllowThemeChangeAnimation);
  c.Property(L"FullScreen", &FXForm::GetFullScreen, &FXForm::SetFullScreen, false);
  c.Event(L"OnMove", &FXForm::OnMove);
  c.Property(L"PopupMenu", &FXForm::GetPopupMenu, &FXForm::SetPopupMenu);
}

FXForm::FXForm(platform::TComponent* aOwner)
    : TForm(aOwner),
      FCustomColors(std::make_unique<FXColorSets>(false)),
      FDrawColors(std::make_unique<FXColorSet>(*ThemeManager->SystemColorSet, ThemeManager->GetDarkTheme())) {
  InitForm();
}

FXForm::~FXForm() {
  // The dimming window is a child of this form and its close handler captures this, so it goes
  // while the form's other members still exist. WndProc then finds Smoke null.
  Smoke.reset();
}

void FXForm::MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) {
  TForm::MouseUp(Button, Shift, X, Y);
  // X and Y are relative to the form, while the menu is placed by the screen position of the
  // cursor.
  if (Button == platform::TMouseButton::mbRight && FPopupMenu) FPopupMenu->PopupAtPoint(platform::Screen->GetCursorPos());
}

void FXForm::InitForm() {
  GetFont()->SetName(ThemeManager->GetFormFont());
  GetFont()->SetHeight(ThemeManager->GetFormFontHeight());
  SetMicaEffect(true);
  CreateSmokeForm();
  FAllowThemeChangeAnim = true;
  FTitlebarInitialized = false;
  // Below this version the title bar counts as initialized from the start, so DoShow leaves it
  // alone and TTlCtrl is not needed.
  FEnableTitlebar = GetWindowsVersion() >= 6.0f;
  if (!FEnableTitlebar) {
    FTitlebarInitialized = true;
  } else {
    TTlCtrl = FirstTitleBarPanel(nullptr);
    if (!TTlCtrl) {
      TTlCtrl = FMadeTitleBarPanel = new platform::TTitleBarPanel(this);
      TTlCtrl->SetParent(this);
    }
    if (!GetCustomTitleBar()->GetControl()) HostTitleBarPanel();
  }
  // Comes last because it colours the title bar prepared above. The form isn't visible yet, so
  // there is no fade.
  UpdateTheme(true);
}

// A null Except leaves no panel out; Loaded passes the form's own panel to find a designed one
// beside it.
platform::TCustomTitleBarPanel* FXForm::FirstTitleBarPanel(const platform::TControl* Except) const {
  for (int i = 0; i < GetControlCount(); ++i)
    if (auto* panel = dynamic_cast<platform::TCustomTitleBarPanel*>(GetControl(i)); panel && panel != Except) return panel;
  return nullptr;
}

void FXForm::HostTitleBarPanel() {
  // The bar takes the panel's own height, so a designed panel keeps the height it was given.
  platform::TTitleBar* bar = GetCustomTitleBar();
  // With no control attached, the change of the bar's height can't reach the panel whose height is
  // being read.
  bar->SetControl(nullptr);
  bar->SetHeight(TTlCtrl->GetHeight());
  bar->SetControl(TTlCtrl);
}

void FXForm::Loaded() {
  TForm::Loaded();
  // A description read after InitForm brings the designed title-bar panel: it replaces the one
  // InitForm made for want of it, so that the form has one title bar.
  platform::TCustomTitleBarPanel* designed = FMadeTitleBarPanel ? FirstTitleBarPanel(FMadeTitleBarPanel) : nullptr;
  if (!designed) return;
  // Remembered before the panel is deleted; the bar must let go of it first, or it would keep a
  // pointer to a dead control.
  const bool hosted = GetCustomTitleBar()->GetControl() == FMadeTitleBarPanel;
  if (hosted) GetCustomTitleBar()->SetControl(nullptr);
  delete FMadeTitleBarPanel;
  FMadeTitleBarPanel = nullptr;
  TTlCtrl = designed;
  // A bar that holds some other control keeps it.
  if (hosted || !GetCustomTitleBar()->GetControl()) HostTitleBarPanel();
}

void FXForm::CreateSmokeForm() {
  // Has no owner, so the unique_ptr alone deletes it.
  Smoke = std::make_unique<platform::TForm>(nullptr);
  Smoke->SetPosition(platform::TPosition::poDesigned);
  Smoke->SetBorderStyle(TFormBorderStyle::bsNone);
  Smoke->SetBorderIcons({});
  Smoke->SetCaption(L"");
  Smoke->SetAlphaBlend(true);
  Smoke->SetAlphaBlendValue(kSmokeAlpha);
  Smoke->SetColor(0x000000);
  // While the form is dimmed, a request to close the overlay, such as Alt+F4, is refused.
  Smoke->OnCloseQuery = [this](platform::TObject*, bool& CanClose) { CanClose = !FSmokeEffect; };
  Smoke->SetVisible(false);
  Smoke->SetParent(this);
  Smoke->SetWindowState(platform::TWindowState::wsMaximized);
}

void FXForm::ApplyColor(TColor Color) {
  SetColor(Color);
  // Color may be a step of a fade, but the title bar's text colour comes from FDrawColors, which
  // must be up to date by now.
  if (FEnableTitlebar) ApplyTitleBarColors(this, Color, FDrawColors->GetForeGround());
}

// Safe order matters here: the new colours are stored first, the old one is read from the form
// before anything is painted, and children come last. Without UpdateChildren only the form itself
// is recoloured.
void FXForm::UpdateTheme(bool UpdateChildren) {
  if (FCustomColors->GetEnabled()) {
    FDrawColors->SetBackGround(ExtractColor(*FCustomColors, FXColorType::BackGround));
    FDrawColors->SetForeGround(ExtractColor(*FCustomColors, FXColorType::Foreground));
  } else {
    FDrawColors->SetBackGround(ThemeManager->SystemColor->GetBackGround());
    FDrawColors->SetForeGround(ThemeManager->SystemColor->GetForeGround());
  }
  const TColor prevColor = GetColor();
  const FXThemeType change = prevColor == FDrawColors->GetBackGround() ? FXThemeType::Redraw : FXThemeType::AppTheme;

  if (GetVisible() && FAllowThemeChangeAnim) {
    auto alive = FAlive.Watch();
    // The starting colour is fixed, but the target is read at each step, so a theme change during
    // the fade steers it to the newer colour. The final callback sets the exact background,
    // whatever blend the last step reached.
    auto* fade = new TIntAni(
        true, lumo::TAniKind::akIn, lumo::TAniFunctionKind::afkLinear, 25, 100,
        [alive, prevColor](int Value) {
          if (FXForm* form = *alive)
            form->ApplyColor(ColorBlend(prevColor, form->FDrawColors->GetBackGround(), static_cast<std::uint8_t>(Value)));
        },
        [alive] {
          if (FXForm* form = *alive) form->ApplyColor(form->FDrawColors->GetBackGround());
        });
    fade->SetDuration(200);
    fade->SetStep(6);
    fade->Start();
  } else {
    ApplyColor(FDrawColors->GetBackGround());
  }

  platform::HintWindowClass =
      ThemeManager->GetDarkTheme() ? &FXDarkTooltip::StaticClass() : &FXLightTooltip::StaticClass();
  if (ThemeManager->GetLegacyFontColor()) GetFont()->SetColor(FDrawColors->GetForeGround());
  // Handlers run before the children are updated, and during a fade the form may not have its new
  // colour yet; the arguments tell them the theme instead.
  if (OnThemeChange) OnThemeChange(this, change, ThemeManager->GetDarkTheme(), ThemeManager->GetAccentColor());

  if (IsContainer() && UpdateChildren) {
    // Asking for the handle of a form without a window would create one, so painting is held back
    // only where a window exists. The batch is flushed before painting resumes, and one redraw
    // then shows all children together.
    const bool redraw = HandleAllocated();
    if (redraw) ::SendMessageW(GetHandle(), WM_SETREDRAW, FALSE, 0);
    {
      FXRenderBatch batch;
      // Goes through owned components, not child controls, so a control nested on a panel is
      // reached as long as the form owns it.
      for (int i = 0; i < GetComponentCount(); ++i)
        if (FXControl* themed = AsFXControl(GetComponent(i))) themed->UpdateTheme(UpdateChildren);
      batch.Flush();
    }
    if (redraw) {
      ::SendMessageW(GetHandle(), WM_SETREDRAW, TRUE, 0);
      ::RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
  }
}

void FXForm::SetMicaEffect(bool Value) {
  FMicaEffect = Value;
  // Set before blending is switched on, so that the form doesn't appear with an earlier value.
  if (Value) SetAlphaBlendValue(kMicaAlpha);
  SetAlphaBlend(Value);
}

void FXForm::SetSmokeEffect(bool Value) {
  FSmokeEffect = Value;
  if (Value) {
    // An earlier fade-out may have left this at 0.
    Smoke->SetAlphaBlendValue(kSmokeAlpha);
    Smoke->Show();
    return;
  }
  const int alpha = Smoke->GetAlphaBlendValue();
  auto alive = FAlive.Watch();
  // Runs from the current value down by the same amount, so 150 ends at 0. The lower bound matters
  // for the cast: -3 would become 253 and flash almost solid black.
  auto* fade = new TIntAni(
      true, lumo::TAniKind::akIn, lumo::TAniFunctionKind::afkLinear, alpha, -alpha,
      [alive](int Alpha) {
        if (FXForm* form = *alive) form->Smoke->SetAlphaBlendValue(static_cast<std::uint8_t>(std::max(Alpha, 0)));
      },
      [alive] {
        if (FXForm* form = *alive) form->Smoke->Hide();
      });
  fade->SetDuration(100);
  fade->Start();
}

void FXForm::SetFullScreen(bool Value) {
  // Going full screen twice would otherwise save the full-screen bounds as the ones to restore.
  if (Value == FFullScreen) return;
  FFullScreen = Value;
  if (Value) {
    FRestoredPosition = GetBoundsRect();
    FRestoredBorder = GetBorderStyle();
    GetCustomTitleBar()->SetEnabled(false);
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetBoundsRect(platform::Screen->MonitorRectFor(GetBoundsRect()));
  } else {
    GetCustomTitleBar()->SetEnabled(true);
    SetBorderStyle(FRestoredBorder);
    // Set after the border style, so the saved bounds have the last word.
    SetBoundsRect(FRestoredPosition);
  }
}

bool FXForm::IsResizable() const {
  // False in full screen, where the border style is bsNone.
  return GetBorderStyle() == TFormBorderStyle::bsSizeable || GetBorderStyle() == TFormBorderStyle::bsSizeToolWin;
}

// Gives 0 without a title-bar panel; with several, the last one counts.
int FXForm::GetTitlebarHeight() const {
  int height = 0;
  for (int i = 0; i < GetControlCount(); ++i)
    if (auto* panel = dynamic_cast<platform::TCustomTitleBarPanel*>(GetControl(i))) height = panel->GetHeight();
  return height;
}

void FXForm::DoShow() {
  TForm::DoShow();
  // The setup below happens once, on the first show; later shows skip it.
  if (FTitlebarInitialized) return;
  platform::TTitleBar* bar = GetCustomTitleBar();
  bar->SetEnabled(true);
  bar->SetSystemButtons(false);
  bar->SetSystemColors(false);
  bar->SetSystemHeight(false);
  bar->SetHeight(TTlCtrl->GetHeight());
  bar->SetControl(TTlCtrl);
  FTitlebarInitialized = true;
  UpdateTheme(false);
}

void FXForm::WndProc(platform::TMessage& Message) {
  switch (Message.Msg) {
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      ThemeManager->MeasuredUpdateSettings();
      UpdateTheme(true);
      return;
    case WM_SETTINGCHANGE:  // "ImmersiveColorSet": the dark mode or the accent colour changed
      // The parameter can be null, which a string view must not be built from.
      if (Message.LParam && std::wstring_view(reinterpret_cast<const wchar_t*>(Message.LParam)) == L"ImmersiveColorSet")
        ThemeManager->FollowSystem();
      break;
    case WM_GETMINMAXINFO:
      // While dimmed, the smallest and largest sizes both equal the current one, so the form can't
      // be resized under the overlay.
      if (FSmokeEffect) {
        auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
        info->ptMinTrackSize = POINT{GetWidth(), GetHeight()};
        info->ptMaxTrackSize = POINT{GetWidth(), GetHeight()};
        Message.Result = 0;
        return;
      }
      break;
    default:
      break;
  }
  TForm::WndProc(Message);
  // When the dimmed form is activated, the overlay takes the focus so that keys don't go to the
  // controls beneath. Only the low word tells the activation state; the high word says whether the
  // window is minimized.
  if (Message.Msg == WM_ACTIVATE && LOWORD(Message.WParam) != WA_INACTIVE && Smoke && Smoke->GetVisible() && Smoke->CanFocus())
    Smoke->SetFocus();
  if (Message.Msg == WM_MOVE && OnMove) OnMove(this);
}

}  // namespace vela
