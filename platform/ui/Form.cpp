#include "platform/ui/Form.hpp"

#include <windowsx.h>

#include <algorithm>

#include "platform/ui/Application.hpp"
#include "platform/core/CallbackException.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TitleBarPanel.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TSizeConstraints) {
  c.Property(L"MinWidth", &TSizeConstraints::GetMinWidth, &TSizeConstraints::SetMinWidth);
  c.Property(L"MinHeight", &TSizeConstraints::GetMinHeight, &TSizeConstraints::SetMinHeight);
  c.Property(L"MaxWidth", &TSizeConstraints::GetMaxWidth, &TSizeConstraints::SetMaxWidth);
  c.Property(L"MaxHeight", &TSizeConstraints::GetMaxHeight, &TSizeConstraints::SetMaxHeight);
}

PLATFORM_CLASS_INFO(TTitleBar) {
  c.Property(L"Enabled", &TTitleBar::GetEnabled, &TTitleBar::SetEnabled, false);
  c.Property(L"Height", &TTitleBar::GetHeight, &TTitleBar::SetHeight, 30);
  c.Property(L"Control", &TTitleBar::GetControl, &TTitleBar::SetControl);
  c.Property(L"SystemButtons", &TTitleBar::GetSystemButtons, &TTitleBar::SetSystemButtons, true);
  c.Property(L"SystemColors", &TTitleBar::GetSystemColors, &TTitleBar::SetSystemColors, true);
  c.Property(L"SystemHeight", &TTitleBar::GetSystemHeight, &TTitleBar::SetSystemHeight, true);
  c.Property(L"ShowCaption", &TTitleBar::GetShowCaption, &TTitleBar::SetShowCaption, true);
}

PLATFORM_CLASS_INFO(TCustomForm) {
  c.Property(L"BorderStyle", &TCustomForm::GetBorderStyle, &TCustomForm::SetBorderStyle, TFormBorderStyle::bsSizeable);
  c.Property(L"BorderIcons", &TCustomForm::GetBorderIcons, &TCustomForm::SetBorderIcons,
             TBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize});
  c.Property(L"Position", &TCustomForm::GetPosition, &TCustomForm::SetPosition, TPosition::poDefaultPosOnly);
  c.Property(L"ClientWidth", &TCustomForm::GetClientWidth, &TCustomForm::SetClientWidth);
  c.Property(L"ClientHeight", &TCustomForm::GetClientHeight, &TCustomForm::SetClientHeight);
  c.Property(L"AlphaBlend", &TCustomForm::GetAlphaBlend, &TCustomForm::SetAlphaBlend, false);
  c.Property(L"AlphaBlendValue", &TCustomForm::GetAlphaBlendValue, &TCustomForm::SetAlphaBlendValue, std::uint8_t{255});
  c.Property(L"WindowState", &TCustomForm::GetWindowState, &TCustomForm::SetWindowState, TWindowState::wsNormal);
  c.Object(L"Constraints", &TCustomForm::GetConstraints);
  c.Object(L"CustomTitleBar", &TCustomForm::GetCustomTitleBar);
  c.Event(L"OnCreate", &TCustomForm::OnCreate);
  c.Event(L"OnDestroy", &TCustomForm::OnDestroy);
  c.Event(L"OnShow", &TCustomForm::OnShow);
  c.Event(L"OnHide", &TCustomForm::OnHide);
  c.Event(L"OnActivate", &TCustomForm::OnActivate);
  c.Event(L"OnDeactivate", &TCustomForm::OnDeactivate);
  c.Event(L"OnClose", &TCustomForm::OnClose);
  c.Event(L"OnCloseQuery", &TCustomForm::OnCloseQuery);
}
PLATFORM_CLASS_INFO(TForm) {}

// --- title bar ---

void TTitleBar::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  // The client size stays as designed (it includes the title bar); the frame around it changes.
  const int clientWidth = FForm->GetClientWidth(), clientHeight = FForm->GetClientHeight();
  // Must come after the two reads above: FrameInsets depends on this flag, and with it the client
  // size of a form that has no window yet.
  FEnabled = Value;
  // The caption area changes hands: the frame is measured again.
  if (FForm->HandleAllocated()) FForm->ApplyFrame();
  // The setters now add the insets of the new state. With a top inset of 31 and a bottom one of 8,
  // a client height of 400 meant an outer height of 439; with the title bar enabled the top inset
  // is 8 too, which gives 416.
  FForm->SetClientWidth(clientWidth);
  FForm->SetClientHeight(clientHeight);
  FForm->Realign();
  Changed();
}

void TTitleBar::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  if (FControl) FControl->SetHeight(Value);
}

void TTitleBar::SetControl(TCustomTitleBarPanel* Value) {
  if (Value == FControl) return;
  // The panel given up keeps its alignment and height; null leaves the title bar without a panel.
  FControl = Value;
  if (FControl) {
    FControl->SetAlign(TAlign::alTop);
    FControl->SetHeight(FHeight);
  }
  Changed();
}

void TTitleBar::SetColors(const TTitleBarColors& Value) {
  // Assigns the colour base part alone, so the height, panel and other settings stay as they are.
  static_cast<TTitleBarColors&>(*this) = Value;
  Changed();
}

void TTitleBar::Changed() {
  if (FControl) FControl->Invalidate();
}

// --- constraints ---

namespace {
// A limit of 0 or less means no limit. The minimum is applied last and wins over a smaller
// maximum: 500 with a minimum of 300 and a maximum of 200 becomes 200, then 300.
int Constrain(int value, int least, int most) {
  if (most > 0 && value > most) value = most;
  if (least > 0 && value < least) value = least;
  return value;
}
}  // namespace

int TSizeConstraints::ConstrainWidth(int Width) const { return Constrain(Width, MinWidth, MaxWidth); }
int TSizeConstraints::ConstrainHeight(int Height) const { return Constrain(Height, MinHeight, MaxHeight); }

void TSizeConstraints::Changed() {
  // Sending the form its own bounds again is enough, because SetBounds runs them through the
  // limits.
  if (FForm) FForm->SetBounds(FForm->GetLeft(), FForm->GetTop(), FForm->GetWidth(), FForm->GetHeight());
}

// --- form ---

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), FConstraints(std::make_unique<TSizeConstraints>(this)), FTitleBar(std::make_unique<TTitleBar>(this)) {
  // A control starts out visible, so a form has to be hidden explicitly to stay off the screen
  // until it is shown.
  SetVisible(false);
  // SetBounds consults the constraints, so they have to exist by now; the initialiser list creates
  // them.
  SetBounds(0, 0, 320, 240);
  SetParentFont(false);
  SetControlStyle(GetControlStyle() + TControlStyleFlag::csAcceptsControls);
  Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // Owned controls still reach the form while they go, so they go first.
  DestroyComponents();
  if (OnDestroy) {
    // An exception leaving a destructor would end the program, and the form would stay registered
    // with Screen. The handler runs after the owned components are gone, so it cannot use them.
    try {
      OnDestroy(this);
    } catch (...) {
      HandleCallbackException();
    }
  }
  Screen->RemoveForm(this);
}

void TCustomForm::AfterConstruction() {
  // OnCreate runs once, however often this is called.
  if (FCreated) return;
  FCreated = true;
  DoCreate();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  if (FTitleBar->GetControl()) FTitleBar->SetControl(FTitleBar->GetControl());
  ScaleToMonitor();
}

void TCustomForm::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  // Non-visual components first, then the controls, as a form description lists them.
  for (int i = 0; i < GetComponentCount(); ++i) {
    TComponent* c = GetComponent(i);
    if (!dynamic_cast<TControl*>(c) && c->GetOwner() == Root) Proc(c);
  }
  TWinControl::GetChildren(Proc, Root);
}

// Only a top-level form with a border has a caption area to take over, so an enabled title bar has
// no effect on the frame of an embedded or borderless form.
bool TCustomForm::CustomCaption() const {
  return FTitleBar->GetEnabled() && !GetParent() && FBorderStyle != TFormBorderStyle::bsNone;
}

// Runs not only when a window is made: FrameInsets and ApplyLayered call it just to read the
// styles. It therefore has to depend on the current fields alone and change nothing but Params.
void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.ClassName = L"PlatformForm";
  Params.Style &= ~(WS_VISIBLE | WS_CHILD);
  Params.ExStyle = 0;
  if (GetParent()) {
    Params.Style |= WS_CHILD;
  } else {
    Params.Style |= WS_POPUP;
    Params.WndParent = nullptr;
    // Forms belong to the main form (one taskbar button, kept above it); the main form to nobody.
    auto* main = dynamic_cast<TCustomForm*>(Application->GetMainForm());
    // While the main form has no window there is no owner to name, so the form gets a taskbar
    // button of its own.
    if (main && main != this && main->HandleAllocated()) Params.WndParent = main->GetHandle();
    else Params.ExStyle |= WS_EX_APPWINDOW;
  }
  switch (FBorderStyle) {
    case TFormBorderStyle::bsNone: break;
    case TFormBorderStyle::bsSingle: Params.Style |= WS_CAPTION | WS_BORDER; break;
    case TFormBorderStyle::bsSizeable: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case TFormBorderStyle::bsDialog:
      Params.Style |= WS_CAPTION | WS_BORDER;
      Params.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
    case TFormBorderStyle::bsToolWindow:
      Params.Style |= WS_CAPTION | WS_BORDER;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case TFormBorderStyle::bsSizeToolWin:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      Params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  if (FBorderStyle != TFormBorderStyle::bsNone) {
    if (FBorderIcons.Contains(TBorderIcon::biSystemMenu)) Params.Style |= WS_SYSMENU;
    if (FBorderIcons.Contains(TBorderIcon::biMinimize)) Params.Style |= WS_MINIMIZEBOX;
    if (FBorderIcons.Contains(TBorderIcon::biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
  }
  if (FAlphaBlend) Params.ExStyle |= WS_EX_LAYERED;
}

void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  // A window created with WS_EX_LAYERED stays invisible until its attributes are set, so this
  // cannot wait for a later change of the alpha value.
  ApplyLayered();
  // A title bar enabled before the window existed (or a window made again) has its caption
  // area measured once more, now that the handle takes the frame change.
  if (CustomCaption()) ApplyFrame();
}

void TCustomForm::ApplyFrame() {
  ::SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomForm::ApplyLayered() {
  // Without a window the fields are simply kept; CreateWnd calls this again once there is one.
  if (!HandleAllocated()) return;
  HWND h = GetHandle();
  const LONG ex = ::GetWindowLongW(h, GWL_EXSTYLE);
  if (FAlphaBlend) {
    // The style bit has to be on first, since SetLayeredWindowAttributes fails on a window that is
    // not layered.
    if (!(ex & WS_EX_LAYERED)) ::SetWindowLongW(h, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(h, 0, FAlphaBlendValue, LWA_ALPHA);
    return;
  }
  if (!(ex & WS_EX_LAYERED)) return;
  // Only the layering that alpha blending added goes: a form that asks for a layered window
  // itself (a colour-keyed popup) keeps it.
  TCreateParams asked;
  CreateParams(asked);
  if (!(asked.ExStyle & WS_EX_LAYERED)) ::SetWindowLongW(h, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == FBorderStyle) return;
  // Read before the style changes, because the client size of a form without a window is worked
  // out from the frame of the current style.
  const TRect client = GetClientRect();
  FBorderStyle = Value;
  RecreateWnd();
  if (!HandleAllocated()) {
    // Keep the client size: the outer size follows the new frame.
    const TRect f = FrameInsets();
    // Calls the base version directly, past the form's own SetBounds, so the size limits do not
    // alter the client size being kept.
    TControl::SetBounds(GetLeft(), GetTop(), client.Width() + f.Left + f.Right, client.Height() + f.Top + f.Bottom);
  }
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (Value == FBorderIcons) return;
  FBorderIcons = Value;
  // The icons reach the window only as style bits from CreateParams, so a change needs a new
  // window.
  RecreateWnd();
}

void TCustomForm::SetAlphaBlend(bool Value) {
  if (Value == FAlphaBlend) return;
  FAlphaBlend = Value;
  ApplyLayered();
}

void TCustomForm::SetAlphaBlendValue(std::uint8_t Value) {
  if (Value == FAlphaBlendValue) return;
  FAlphaBlendValue = Value;
  ApplyLayered();
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (Value == FWindowState) return;
  // For a top-level form that is hidden or has no window the value is only stored. SetVisible
  // reads it on showing, where wsMaximized alone makes a difference.
  FWindowState = Value;
  // A form inside another one fills its parent's client area when maximised.
  if (GetParent()) SetAlign(Value == TWindowState::wsMaximized ? TAlign::alClient : TAlign::alNone);
  else if (HandleAllocated() && GetVisible())
    ::ShowWindow(GetHandle(), Value == TWindowState::wsMaximized ? SW_MAXIMIZE
                              : Value == TWindowState::wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

void TCustomForm::SetParent(TWinControl* Value) {
  if (Value == GetParent()) return;
  const bool recreate = HandleAllocated();
  // CreateParams chooses between WS_CHILD and WS_POPUP by the parent, so the window made for the
  // old parent has to go before the parent changes.
  if (recreate) DestroyWnd();
  TWinControl::SetParent(Value);
  if (Value && FWindowState == TWindowState::wsMaximized) SetAlign(TAlign::alClient);
}

TRect TCustomForm::FrameInsets() const {
  if (GetParent() && FBorderStyle == TFormBorderStyle::bsNone) return {};
  TCreateParams p;
  const_cast<TCustomForm*>(this)->CreateParams(p);
  RECT r{0, 0, 0, 0};
  ::AdjustWindowRectEx(&r, p.Style, FALSE, p.ExStyle);
  // Adjusting an empty rectangle gives the frame's reach on each side, negative at the left and
  // top. A result of (-8, -31, 8, 8) becomes insets of 8, 31, 8 and 8: four thicknesses, not a
  // rectangle with a width and height.
  TRect f{-r.left, -r.top, r.right, r.bottom};
  if (CustomCaption()) f.Top = f.Bottom;  // the caption area is client area
  return f;
}

TRect TCustomForm::GetClientRect() const {
  if (HandleAllocated()) {
    RECT r;
    ::GetClientRect(const_cast<TCustomForm*>(this)->GetHandle(), &r);
    return TRect{0, 0, r.right, r.bottom};
  }
  const TRect f = FrameInsets();
  // Without a window the frame is subtracted from the bounds. With insets of 8, 31, 8 and 8, a
  // form of 320 by 240 has a client area of 304 by 201; a form narrower than its frame gets 0, not
  // a negative width.
  return TRect{0, 0, std::max(0, GetWidth() - f.Left - f.Right), std::max(0, GetHeight() - f.Top - f.Bottom)};
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // TControl's setters for position and size all come through here, so the limits hold for them as
  // well.
  TWinControl::SetBounds(ALeft, ATop, FConstraints->ConstrainWidth(AWidth), FConstraints->ConstrainHeight(AHeight));
}

void TCustomForm::SetClientWidth(int Value) {
  // Uses the frame the current styles call for, not the one measured on the window, so it also
  // works before a window exists. A client width of 304 with 8 on each side gives 320; SetBounds
  // may still limit the result.
  const TRect f = FrameInsets();
  SetWidth(Value + f.Left + f.Right);
}

void TCustomForm::SetClientHeight(int Value) {
  const TRect f = FrameInsets();
  SetHeight(Value + f.Top + f.Bottom);
}

TPoint TCustomForm::GetClientOrigin() const {
  if (HandleAllocated()) {
    POINT p{0, 0};
    ::ClientToScreen(const_cast<TCustomForm*>(this)->GetHandle(), &p);
    return TPoint{p.x, p.y};
  }
  const TRect f = FrameInsets();
  const TPoint o = TWinControl::GetClientOrigin();
  return TPoint{o.X + f.Left, o.Y + f.Top};
}

void TCustomForm::ApplyPosition() {
  if (FPositioned || GetParent()) return;
  // Set whichever position applies, so that showing a hidden form again does not move it back to
  // the centre.
  FPositioned = true;
  TRect area;
  switch (FPosition) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
      area = Screen->GetWorkAreaRect();
      break;
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter: {
      auto* main = dynamic_cast<TCustomForm*>(Application->GetMainForm());
      // The main form cannot be centred on itself, so it falls back to the work area, as does any
      // form while there is no main form.
      if (!main || main == this) {
        area = Screen->GetWorkAreaRect();
        break;
      }
      area = main->GetBoundsRect();
      break;
    }
    default:
      return;
  }
  // Half the spare space goes on each side: in an area of 1920 by 1040 at the origin, a form of
  // 320 by 240 lands at 800, 400. A form larger than the area sticks out equally on both sides.
  SetBounds(area.Left + (area.Width() - GetWidth()) / 2, area.Top + (area.Height() - GetHeight()) / 2, GetWidth(),
            GetHeight());
}

// On showing, the form is placed and OnShow runs before the window appears, so changes made by the
// handler are already there when it does. On hiding, the window goes first and OnHide follows. An
// embedded form is shown without being activated.
void TCustomForm::SetVisible(bool Value) {
  if (Value == GetVisible()) return;
  if (Value) {
    ApplyPosition();
    DoShow();
    TControl::SetVisible(true);
    HWND h = GetHandle();
    ::ShowWindow(h, FWindowState == TWindowState::wsMaximized && !GetParent() ? SW_SHOWMAXIMIZED
                    : GetParent() ? SW_SHOWNOACTIVATE : SW_SHOW);
    // SetActiveControl on a hidden form only remembers the control, so the focus is given here,
    // once the window is on the screen.
    if (FActiveControl && FActiveControl->CanFocus()) ::SetFocus(FActiveControl->GetHandle());
  } else {
    TControl::SetVisible(false);
    if (HandleAllocated()) ::ShowWindow(GetHandle(), SW_HIDE);
    DoHide();
  }
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TCustomForm::Activate() {
  FActive = true;
  Screen->FormActivated(this);
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  FActive = false;
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::SetActiveControl(TWinControl* Value) {
  FActiveControl = Value;
  if (Value && GetVisible() && Value->CanFocus()) ::SetFocus(Value->GetHandle());
}

void TCustomForm::DescribeAccessible(TAccessibleNode& Node) {
  // A modal form is a dialog; its name is its caption, or the accessible name it is given.
  Node.Role = FModal ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_CLIENT;
  Node.Name = GetCaption();
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // A modal form only records the result here; the loop in ShowModal then asks CloseQuery and
  // OnClose, so they are not asked twice.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  // These are the defaults OnClose starts from and may replace. For the main form any answer
  // except caNone ends the program, even caHide or caMinimize.
  TCloseAction action = Application->GetMainForm() == this ? TCloseAction::caFree : TCloseAction::caHide;
  DoClose(action);
  if (action == TCloseAction::caNone) return;
  if (Application->GetMainForm() == this) {
    // Closing the main form ends the application's message loop.
    Hide();
    Application->Terminate();
    return;
  }
  if (action == TCloseAction::caHide) Hide();
  else if (action == TCloseAction::caMinimize) SetWindowState(TWindowState::wsMinimized);
  else Release();
}

void TCustomForm::Release() {
  // Posted, so that the handler that asked for it returns before the form goes.
  ::PostMessageW(GetHandle(), CM_RELEASE, 0, 0);
}

TModalResult TCustomForm::ShowModal() {
  // The form has to be hidden at this point: the windows to disable are collected from the visible
  // ones, and a visible form would end up disabling itself.
  if (GetVisible() || FModal) throw EComponentError(L"Cannot make a visible window modal");
  // Ends a drag or menu in progress, whose window would otherwise keep receiving the mouse after
  // it is disabled.
  if (HWND capture = ::GetCapture()) ::SendMessageW(capture, WM_CANCELMODE, 0, 0);
  ::ReleaseCapture();
  // Every other window of the program waits while the modal form is up.
  struct {
    std::vector<HWND> List;
    TCallbackGuard Guard;
  } found;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND w, LPARAM data) -> BOOL {
        auto* f = reinterpret_cast<decltype(found)*>(data);
        // push_back can throw, and an exception must not travel through the system's enumeration;
        // the guard holds it until Rethrow below.
        return f->Guard.Run([&] {
          // Windows that are already disabled are left out. When one modal form opens another, the
          // inner one therefore does not enable, on closing, what the outer one had disabled.
          if (::IsWindowVisible(w) && ::IsWindowEnabled(w)) f->List.push_back(w);
        });
      },
      reinterpret_cast<LPARAM>(&found));
  found.Guard.Rethrow();
  const std::vector<HWND>& disabled = found.List;
  HWND active = ::GetActiveWindow();
  FModal = true;
  FModalResult = mrNone;
  // Set up before anything is disabled, so an exception from a message handler cannot leave the
  // program's windows locked. Handlers may have destroyed some of them meanwhile, hence the
  // IsWindow checks.
  ScopeExit restore([&] {
    FModal = false;
    for (HWND w : disabled)
      if (::IsWindow(w)) ::EnableWindow(w, TRUE);
    if (active && ::IsWindow(active)) ::SetActiveWindow(active);
  });
  for (HWND w : disabled) ::EnableWindow(w, FALSE);
  Show();
  ::SetActiveWindow(GetHandle());
  ::NotifyWinEvent(EVENT_SYSTEM_DIALOGSTART, GetHandle(), OBJID_WINDOW, CHILDID_SELF);
  while (true) {
    Application->HandleMessage();
    // When the application ends, the loop ends with mrCancel and asks neither CloseQuery nor
    // OnClose, so neither can hold up the exit.
    if (Application->GetTerminated() && FModalResult == mrNone) FModalResult = mrCancel;
    if (FModalResult == mrNone) continue;
    // A result ends the loop unless the close query or OnClose keeps the form open.
    if (!Application->GetTerminated()) {
      TCloseAction action = TCloseAction::caHide;
      if (CloseQuery()) DoClose(action);
      else action = TCloseAction::caNone;
      // Only caNone matters here. Any other answer, caFree included, ends the loop and hides the
      // form without deleting it, so its result and fields can still be read afterwards.
      if (action == TCloseAction::caNone) {
        // Clears the refused result; otherwise the next message would raise the same close
        // questions again.
        FModalResult = mrNone;
        continue;
      }
    }
    break;
  }
  ::NotifyWinEvent(EVENT_SYSTEM_DIALOGEND, GetHandle(), OBJID_WINDOW, CHILDID_SELF);
  Hide();
  return FModalResult;
}

void TCustomForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE:
      Close();
      return;
    case CM_RELEASE:
      delete this;
      return;
    case WM_ACTIVATE:
      if (LOWORD(Message.WParam) == WA_INACTIVE) Deactivate();
      else Activate();
      if (FTitleBar->GetControl()) FTitleBar->GetControl()->Invalidate();
      // The active control takes the focus at once: the system would give it to the bare
      // form first, and a screen reader would announce the form's client instead.
      if (LOWORD(Message.WParam) != WA_INACTIVE && !HIWORD(Message.WParam) && FActiveControl &&
          FActiveControl != this && FActiveControl->CanFocus()) {
        ::SetFocus(FActiveControl->GetHandle());
        return;
      }
      return DefaultHandler(Message);
    case WM_SETFOCUS:
      // The form passes the focus on to its active control.
      if (FActiveControl && FActiveControl->CanFocus() && FActiveControl != this) {
        ::SetFocus(FActiveControl->GetHandle());
        return;
      }
      return TWinControl::WndProc(Message);
    case WM_DPICHANGED:
      return DpiChanged(Message);
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
      DefaultHandler(Message);
      if (FConstraints->MinWidth > 0) info->ptMinTrackSize.x = FConstraints->MinWidth;
      if (FConstraints->MinHeight > 0) info->ptMinTrackSize.y = FConstraints->MinHeight;
      if (FConstraints->MaxWidth > 0) info->ptMaxTrackSize.x = FConstraints->MaxWidth;
      if (FConstraints->MaxHeight > 0) info->ptMaxTrackSize.y = FConstraints->MaxHeight;
      Message.Result = 0;
      return;
    }
    case WM_WINDOWPOSCHANGING: {
      // Sizes the system sets (maximizing, a parent's layout) keep the limits too.
      auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
      if (!(pos->flags & SWP_NOSIZE)) {
        pos->cx = FConstraints->ConstrainWidth(pos->cx);
        pos->cy = FConstraints->ConstrainHeight(pos->cy);
      }
      return TWinControl::WndProc(Message);
    }
    case WM_NCCALCSIZE: {
      // The custom title bar takes the caption area into the client area: the client starts
      // one border below the proposed window top (the window may be moving, so not the old top).
      RECT* proposed = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                                      : reinterpret_cast<RECT*>(Message.LParam);
      const LONG top = proposed->top;
      DefaultHandler(Message);
      if (CustomCaption()) proposed->top = top + FrameInsets().Top;
      return;
    }
    case WM_NCHITTEST:
      DefaultHandler(Message);
      if (CustomCaption() && Message.Result == HTCLIENT) {
        POINT pt{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        ::ScreenToClient(GetHandle(), &pt);
        if (pt.y < FTitleBar->GetHeight()) Message.Result = HTCAPTION;
      }
      return;
    default:
      return TWinControl::WndProc(Message);
  }
}

}  // namespace platform
