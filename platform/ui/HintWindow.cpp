/*
 * Runs one hint at a time through two timers: StartHintFor records a pending control and arms the
 * show timer, whose tick calls ActivateHintFor; that sizes the window, shows it below the mouse
 * and arms the hide timer, whose tick cancels the hint. The pending and shown controls, the hint
 * window and the window that owns the timers live in one shared state. CancelHintFor can cut in at
 * either stage.
 */
#include "platform/ui/HintWindow.hpp"

#include <memory>

#include "platform/ui/Application.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/runtime/UtilityWindow.hpp"

namespace platform {

PLATFORM_CLASS_INFO(THintWindow) {}

const TClass* HintWindowClass = &THintWindow::StaticClass();
unsigned HintPause = 500;
unsigned HintHidePause = 2500;

namespace {
constexpr UINT_PTR kShowTimer = 1, kHideTimer = 2;

struct HintState {
  TControl* Pending = nullptr;
  TControl* Shown = nullptr;
  std::unique_ptr<THintWindow> Window;
  std::unique_ptr<TUtilityWindow> Timers;
};
HintState& State() {
  static HintState state;
  return state;
}

void StopTimers() {
  if (State().Timers) {
    ::KillTimer(State().Timers->GetHandle(), kShowTimer);
    ::KillTimer(State().Timers->GetHandle(), kHideTimer);
  }
}

void EnsureTimers() {
  HintState& s = State();
  if (s.Timers) return;
  // A system timer repeats until killed, so the handler kills it on its first tick; a show tick
  // that finds no pending control does nothing more.
  s.Timers = std::make_unique<TUtilityWindow>([](UINT msg, WPARAM id, LPARAM) {
    if (msg != WM_TIMER) return false;
    ::KillTimer(State().Timers->GetHandle(), id);
    if (id == kShowTimer && State().Pending) ActivateHintFor(State().Pending);
    else if (id == kHideTimer) CancelHintFor(nullptr);
    return true;
  });
}
}  // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetColor(clInfoBk);
  GetFont()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.ClassName = L"PlatformHint";
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WndParent = nullptr;
  Params.ClassStyle |= CS_SAVEBITS | CS_DROPSHADOW;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::wstring& Hint, void*) {
  // tfCalcRect measures without drawing, and the height grows from 0 as lines wrap. Text measured
  // at 100 by 15 returns 106 by 17.
  TRect r{0, 0, MaxWidth, 0};
  GetCanvas().SetFont(*GetFont());
  GetCanvas().TextRect(r, Hint, {TTextFormats::tfCalcRect, TTextFormats::tfWordBreak, TTextFormats::tfNoPrefix});
  // Room for the border and a little air.
  r.Right += 6;
  r.Bottom += 2;
  return r;
}

void THintWindow::ActivateHint(const TRect& Rect, const std::wstring& Hint) {
  SetCaption(Hint);
  SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
  HWND h = GetHandle();
  ::SetWindowPos(h, HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The window is on screen already, so TControl's own version is called just to record the
  // visible state.
  TControl::SetVisible(true);
  Invalidate();
}

void THintWindow::Paint() {
  TCanvas& c = GetCanvas();
  TRect r = GetClientRect();
  c.GetBrush().SetColor(GetColor());
  c.FillRect(r);
  // Of a window 106 wide, a one-pixel border takes 2 and this inset 4, which leaves the measured
  // 100 for the text.
  r.Inflate(-2);
  c.GetBrush().SetStyle(TBrushStyle::bsClear);
  c.SetFont(*GetFont());
  c.TextRect(r, GetCaption(), {TTextFormats::tfWordBreak, TTextFormats::tfNoPrefix});
}

THintWindow* CurrentHintWindow() {
  // The window object outlives its hint, so Shown has to tell whether one is up.
  HintState& s = State();
  return s.Shown && s.Window ? s.Window.get() : nullptr;
}

void StartHintFor(TControl* Control) {
  if (!Control || !Control->GetShowHint() || Control->GetHint().empty()) return;
  EnsureTimers();
  // Setting a timer that is already running restarts it, so the newest control gets the full
  // pause.
  State().Pending = Control;
  ::SetTimer(State().Timers->GetHandle(), kShowTimer, HintPause, nullptr);
}

void CancelHintFor(TControl* Control) {
  HintState& s = State();
  // A cancel from a control that is neither pending nor shown must not stop another control's
  // hint.
  if (Control && Control != s.Pending && Control != s.Shown) return;
  StopTimers();
  s.Pending = nullptr;
  s.Shown = nullptr;
  if (s.Window && s.Window->HandleAllocated()) {
    ::ShowWindow(s.Window->GetHandle(), SW_HIDE);
    s.Window->Hide();
  }
}

void ActivateHintFor(TControl* Control) {
  HintState& s = State();
  if (!Control || Control->GetHint().empty()) return;
  // A changed class reference takes effect with the next hint.
  if (!s.Window || &s.Window->ClassType() != HintWindowClass) {
    s.Window.reset();
    TComponent* made = HintWindowClass->CreateInstance(nullptr);
    auto* window = dynamic_cast<THintWindow*>(made);
    // The object is freed before the throw and Window stays empty, so the next hint tries the
    // class again.
    if (!window) {
      delete made;
      throw EComponentError(L"The hint window class is not a hint window");
    }
    s.Window.reset(window);
  }
  const TPoint cursor = Screen->GetCursorPos();
  TRect r = s.Window->CalcHintRect(Screen->GetWidth() / 3, Control->GetHint(), nullptr);
  // With a cursor 32 high the hint opens 32 / 2 + 4 = 20 pixels below the mouse position.
  const int below = ::GetSystemMetrics(SM_CYCURSOR) / 2 + 4;
  r.Offset(cursor.X, cursor.Y + below);
  s.Pending = nullptr;
  s.Shown = Control;
  s.Window->ActivateHint(r, Control->GetHint());
  EnsureTimers();
  ::SetTimer(s.Timers->GetHandle(), kHideTimer, HintHidePause, nullptr);
}

bool IsApplicationActive() {
  HWND fg = ::GetForegroundWindow();
  // Windows may have no foreground window, for instance while activation changes hands.
  if (!fg) return false;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(fg, &pid);
  return pid == ::GetCurrentProcessId();
}

}  // namespace platform
