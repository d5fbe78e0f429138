// TWinControl: the window, its messages, painting and the mouse (keys, focus and the Tab
// order: WinControlFocus.cpp; children and their layout: WinControlAlignment.cpp).
#include "platform/ui/WinControl.hpp"

#include <windowsx.h>

#include <algorithm>
#include <set>

#include "platform/ui/Application.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/ControlCanvas.hpp"
#include "platform/ui/Form.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TWinControl) {
  c.Property(L"TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder, -1);
  c.Property(L"TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop, false);
  c.Property(L"DoubleBuffered", &TWinControl::GetDoubleBuffered, &TWinControl::SetDoubleBuffered, true);
  c.Event(L"OnKeyDown", &TWinControl::OnKeyDown);
  c.Event(L"OnKeyUp", &TWinControl::OnKeyUp);
  c.Event(L"OnKeyPress", &TWinControl::OnKeyPress);
  c.Event(L"OnEnter", &TWinControl::OnEnter);
  c.Event(L"OnExit", &TWinControl::OnExit);
}

namespace {
// The control the pointer is on, windowed or not, shared by all windows. TrackMouseControl calls
// MouseLeave through it later, so it must be cleared before the control goes; ForgetMouseControl
// and WM_NCDESTROY do that.
TControl* g_mouseControl = nullptr;
// Counts WindowProc calls in progress. A handler that resizes a window gets WM_SIZE inside its own
// message, at depth 2; drawing contexts must outlast that inner call, as the outer one may still
// use them.
int g_dispatchDepth = 0;

// Registers a class once per name. A later call with the same name but another style changes
// nothing, so controls sharing a name share the first style. A class already known to Windows is
// accepted as well.
void RegisterWindowClass(const std::wstring& name, UINT style, WNDPROC proc) {
  static std::set<std::wstring> registered;
  if (registered.count(name)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = nullptr;  // WM_SETCURSOR picks the control's cursor
  wc.lpszClassName = name.c_str();
  if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw EComponentError(L"Cannot register the window class " + name);
  registered.insert(name);
}

// Paints a non-windowed child with the origin moved to it and clipped to it. The clip goes in
// as a region in device units: clipping rectangles in logical units do not follow a moved
// origin under Wine.
void PaintChild(HDC dc, TControl* c) {
  // Restores origin and clip on return, so one child's settings do not reach the next.
  SavedDC saved(dc);
  ::OffsetViewportOrgEx(dc, c->GetLeft(), c->GetTop(), nullptr);
  POINT org;
  ::GetViewportOrgEx(dc, &org);
  // The region needs device units, hence the origin read back after the move: with the origin at
  // (-10, -20), a child at (30, 50) starts at device point (20, 30). RGN_AND narrows the present
  // clip instead of replacing it, which keeps the limits the caller has set.
  UniqueHandle<HRGN, DeleteGdiObject> clip(::CreateRectRgn(org.x, org.y, org.x + c->GetWidth(), org.y + c->GetHeight()));
  ::ExtSelectClipRgn(dc, clip.get(), RGN_AND);
  c->PaintOn(dc);
}
}  // namespace

TControl* MouseControl() { return g_mouseControl; }
void ForgetMouseControl(TControl* Control) {
  if (g_mouseControl == Control) g_mouseControl = nullptr;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// Deletes the children before the window goes. The loop ends because a child takes itself out of
// FControls as it is destroyed; a child that stayed in the list would be deleted again.
TWinControl::~TWinControl() {
  while (!FControls.empty()) delete FControls.back();
  DestroyWnd();
}

TWinControl* TWinControl::FromHandle(HWND Window) {
  if (!Window) return nullptr;
  wchar_t name[64];
  if (!::GetClassNameW(Window, name, 64)) return nullptr;
  // The user data of a foreign window means something else, so the pointer is read after the class
  // procedure proves the window is one of ours. The result is still null once WM_NCDESTROY has
  // cleared it.
  if (reinterpret_cast<WNDPROC>(::GetClassLongPtrW(Window, GCLP_WNDPROC)) != &TWinControl::WindowProc) return nullptr;
  return reinterpret_cast<TWinControl*>(::GetWindowLongPtrW(Window, GWLP_USERDATA));
}

// --- the window ---

HWND TWinControl::GetHandle() {
  if (!FHandle) {
    // Creating the parent's window also creates those of its children in CreateHandle, perhaps
    // this one, so the handle is tested again before creating it.
    if (GetParent() && !GetParent()->HandleAllocated()) GetParent()->HandleNeeded();
    if (!FHandle) CreateHandle();
  }
  return FHandle.get();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = GetText();
  // The clip styles keep a window's painting off its child windows and overlapping siblings;
  // PaintTo relies on this when it leaves windowed children out.
  Params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (GetVisible() ? WS_VISIBLE : 0) |
                 (GetEnabled() ? 0 : WS_DISABLED);
  Params.X = GetLeft();
  Params.Y = GetTop();
  Params.Width = GetWidth();
  Params.Height = GetHeight();
  // Asking for the parent's handle creates the parent's window if it does not exist yet.
  Params.WndParent = GetParent() ? GetParent()->GetHandle() : nullptr;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // Checked after CreateParams, since a derived class may have removed WS_CHILD or supplied
  // another parent window.
  if ((params.Style & WS_CHILD) && !params.WndParent) throw EComponentError(L"Control " + GetName() + L" has no parent window");
  RegisterWindowClass(params.ClassName, params.ClassStyle, &TWinControl::WindowProc);
  // The last argument hands this object to WindowProc, which stores the new window in FHandle at
  // WM_NCCREATE. FHandle is therefore set before this call returns, and h serves as a check for
  // failure.
  HWND h = ::CreateWindowExW(params.ExStyle, params.ClassName.c_str(), params.Caption.c_str(), params.Style, params.X,
                             params.Y, params.Width, params.Height, params.WndParent, nullptr,
                             ::GetModuleHandleW(nullptr), this);
  if (!h) throw EComponentError(L"Cannot create the window of " + GetName());
}

void TWinControl::CreateHandle() {
  CreateWnd();
  // A child window takes its parent's keyboard cue state; a new top-level one shows none.
  if (TWinControl* parent = GetParent(); parent && parent->FHandle) FUIState = parent->FUIState;
  // Children in their order, each put on top of the ones before it, so that the window
  // stacking matches the control order (Wine places a new child window below its siblings).
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && !w->HandleAllocated()) {
      // Goes down recursively, so creating one window brings up the whole tree below it. Children
      // that already have a window are skipped and keep their place in the stacking.
      w->CreateHandle();
      ::SetWindowPos(w->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void TWinControl::DestroyWnd() {
  if (!FHandle) return;
  // Contexts taken for windows are given back while those windows still exist.
  TControlCanvas::FreeDeviceContexts();
  // Makes UpdateBounds ignore messages that arrive during destruction, so the fields keep the
  // bounds that a new window will be created with.
  FDestroyingHandle = true;
  FHandle.reset();  // WM_NCDESTROY lets go of the children's windows too
  FDestroyingHandle = false;
}

// Puts changed creation parameters into effect. Without a window there is nothing to do, since the
// first creation reads the current values. Handles obtained earlier are no longer valid, including
// those of child windows.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  DestroyWnd();
  CreateHandle();
}

LRESULT CALLBACK TWinControl::WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* self = reinterpret_cast<TWinControl*>(::GetWindowLongPtrW(Window, GWLP_USERDATA));
  if (Msg == WM_NCCREATE) {
    // The first message that carries the object. Messages sent earlier in the creation, such as
    // WM_GETMINMAXINFO for a top-level window, find no object and go to the default procedure.
    self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(LParam)->lpCreateParams);
    ::SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->FHandle.reset(Window);
  }
  if (!self) return ::DefWindowProcW(Window, Msg, WParam, LParam);
  if (Msg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
    // Windows is already destroying the window, so the handle is given up without destroying it
    // again. This also covers child windows that go along with their parent's.
    self->FHandle.release();
    if (g_mouseControl == self) g_mouseControl = nullptr;
    return ::DefWindowProcW(Window, Msg, WParam, LParam);
  }
  TMessage m{Msg, WParam, LParam, 0};
  ++g_dispatchDepth;
  try {
    self->WndProc(m);
  } catch (...) {
    // An exception must not unwind through the system code that called this procedure, so it is
    // dealt with here and the message ends with the result reached so far.
    HandleCallbackException();
  }
  // Contexts taken for drawing outside a paint go back once the outermost message is done.
  if (--g_dispatchDepth == 0) TControlCanvas::FreeDeviceContexts();
  return m.Result;
}

void TWinControl::DefaultHandler(TMessage& Message) {
  // During a message from before the window was lost the handle may be gone; the result is then 0.
  Message.Result = FHandle ? ::DefWindowProcW(FHandle.get(), Message.Msg, Message.WParam, Message.LParam) : 0;
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      return WMPaint(Message);
    case WM_ERASEBKGND:
      Message.Result = 1;  // the paint fills the background itself, off-screen
      return;
    case WM_SIZE:
    case WM_MOVE:
      UpdateBounds();
      return DefaultHandler(Message);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return MouseMessage(Message);
    case WM_MOUSELEAVE:
      if (g_mouseControl == this || (g_mouseControl && g_mouseControl->GetParent() == this &&
                                     !dynamic_cast<TWinControl*>(g_mouseControl)))
        TrackMouseControl(nullptr);
      return;
    case WM_CAPTURECHANGED:
      FCaptureControl = nullptr;
      return DefaultHandler(Message);
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(Message.WParam) == FHandle.get() && LOWORD(Message.LParam) == HTCLIENT) {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(FHandle.get(), &pt);
        TControl* under = ControlAtPos({pt.x, pt.y});
        const TCursor cursor = under && under->GetCursor() != crDefault ? under->GetCursor() : GetCursor();
        ::SetCursor(CursorHandle(cursor == crDefault ? crArrow : cursor));
        Message.Result = TRUE;
        return;
      }
      return DefaultHandler(Message);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      return KeyMessage(Message);
    case WM_SETFOCUS:
      if (TCustomForm* form = GetParentForm(); form && form != this) form->SetActiveControlQuiet(this);
      DoEnter();
      // The system tells screen readers of a focus that moves from another window; Wine does
      // not of one that arrives from none (at activation), so that one is told here.
      if (!Message.WParam) NotifyAccessible(this, EVENT_OBJECT_FOCUS);
      return DefaultHandler(Message);
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
    case WM_QUERYUISTATE:
      return UIStateMessage(Message);
    case WM_GETOBJECT:
      Message.Result = AccessibleObjectResult(this, Message.WParam, Message.LParam);
      if (!Message.Result) DefaultHandler(Message);
      return;
    case WM_KILLFOCUS:
      DoExit();
      return DefaultHandler(Message);
    default:
      return DefaultHandler(Message);
  }
}

// Windows moved or sized by the system (a user dragging a form) bring the fields along.
void TWinControl::UpdateBounds() {
  // Also skips the messages sent during destruction, which must not alter the stored bounds.
  if (!FHandle || FDestroyingHandle) return;
  RECT r;
  ::GetWindowRect(FHandle.get(), &r);
  // Child positions are stored relative to the parent. The style is tested too, because GetParent
  // returns the owner for an owned top-level window, whose position stays in screen coordinates.
  if (HWND parent = ::GetParent(FHandle.get()); parent && (::GetWindowLongW(FHandle.get(), GWL_STYLE) & WS_CHILD))
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  // Bounds set through SetBounds come back here unchanged. The client area may still differ from
  // the one last used for layout, for instance after a frame or scroll bar change, and then the
  // children are laid out again.
  if (r.left == GetLeft() && r.top == GetTop() && r.right - r.left == GetWidth() && r.bottom - r.top == GetHeight()) {
    if (FClientSizeAtAlign.cx != GetClientWidth() || FClientSizeAtAlign.cy != GetClientHeight()) Realign();
    return;
  }
  // Calls the base directly: the override below would move the window again, though it is already
  // where it should be.
  TControl::SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  Realign();
}

// Stores the bounds before moving the window. SetWindowPos sends WM_SIZE and WM_MOVE while it
// runs, and UpdateBounds then finds matching fields and does not store them again. A plain move
// passes SWP_NOSIZE and skips the layout, since child positions are relative to this control.
void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const bool resized = AWidth != GetWidth() || AHeight != GetHeight();
  const bool moved = ALeft != GetLeft() || ATop != GetTop();
  if (!resized && !moved) return;
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FHandle)
    ::SetWindowPos(FHandle.get(), nullptr, GetLeft(), GetTop(), GetWidth(), GetHeight(),
                   SWP_NOZORDER | SWP_NOACTIVATE | (resized ? 0 : SWP_NOSIZE));
  if (resized) Realign();
}

// --- showing ---

void TWinControl::VisibleChanged() {
  TControl::VisibleChanged();
  UpdateShowing();
}

void TWinControl::UpdateShowing() {
  if (GetVisible()) {
    // Waits for a parent with a window; until then the visible state takes effect through
    // WS_VISIBLE in CreateParams. GetHandle creates this window on demand, and showing it does not
    // activate it.
    if (GetParent() && GetParent()->HandleAllocated()) ::ShowWindow(GetHandle(), SW_SHOWNOACTIVATE);
  } else if (FHandle) {
    ::ShowWindow(FHandle.get(), SW_HIDE);
  }
}

void TWinControl::SetVisible(bool Value) { TControl::SetVisible(Value); }

void TWinControl::SetEnabled(bool Value) {
  TControl::SetEnabled(Value);
  if (FHandle) ::EnableWindow(FHandle.get(), Value);
  if (Value) RegainFocus();
}

void TWinControl::TextChanged() {
  if (FHandle) ::SetWindowTextW(FHandle.get(), GetText().c_str());
  Invalidate();
}

void TWinControl::ColorChanged() {
  for (TControl* c : FControls) c->ParentColorChanged();
  Invalidate();
}

void TWinControl::FontChanged() {
  for (TControl* c : FControls) c->ParentFontChanged();
  Invalidate();
}

void TWinControl::SetParentBackground(bool Value) {
  TControlStyle s = GetControlStyle();
  if (s.Contains(TControlStyleFlag::csParentBackground) == Value) return;
  SetControlStyle(Value ? s + TControlStyleFlag::csParentBackground : s - TControlStyleFlag::csParentBackground);
  Invalidate();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // Lays the children out once the control has been read in, when its own properties are set.
  Realign();
}

// Reports the children that Root owns; a child with another owner is passed over, even though this
// control is its parent.
void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  for (TControl* c : FControls)
    if (c->GetOwner() == Root) Proc(c);
}

// --- painting ---

void TWinControl::Invalidate() {
  // Asks for no erasing, as WM_ERASEBKGND draws nothing here and the next paint fills the
  // background.
  if (FHandle) ::InvalidateRect(FHandle.get(), nullptr, FALSE);
}

void TWinControl::Repaint() {
  // Must come first: UpdateWindow sends WM_PAINT at once, but not when nothing is marked as
  // needing it.
  Invalidate();
  Update();
}

void TWinControl::Update() {
  if (FHandle) ::UpdateWindow(FHandle.get());
}

void TWinControl::PaintBackground(HDC DC) {
  if (GetParentBackground() && GetParent()) {
    // The parent draws what lies behind this control. If the parent shows its own parent's
    // background too, the request travels on upwards through PaintWindow until a control fills
    // with its colour.
    GetParent()->PaintBackgroundFor(this, DC);
    return;
  }
  UniqueBrush brush(::CreateSolidBrush(ColorToRGB(GetColor())));
  const RECT r{0, 0, GetWidth(), GetHeight()};
  ::FillRect(DC, &r, brush.get());
}

void TWinControl::PaintWindow(HDC DC) {
  if (!GetControlStyle().Contains(TControlStyleFlag::csOpaque)) PaintBackground(DC);
}

void TWinControl::PaintTo(HDC DC) {
  {
    // Undoes what PaintWindow changes in the context before the children are painted with it.
    SavedDC saved(DC);
    PaintWindow(DC);
  }
  // Goes in list order, so later children cover earlier ones. Windowed children are left out, as
  // they answer their own WM_PAINT.
  for (TControl* c : FControls)
    if (!dynamic_cast<TWinControl*>(c) && c->GetVisible()) PaintChild(DC, c);
}

void TWinControl::PaintBackgroundFor(TControl* Child, HDC DC) {
  // Shifts the origin back by the child's position: for a child at (20, 30), the parent's point
  // (20, 30) falls on the child's (0, 0), so a pattern continues without a seam.
  SavedDC saved(DC);
  ::OffsetViewportOrgEx(DC, -Child->GetLeft(), -Child->GetTop(), nullptr);
  {
    // A second save within the shift: the siblings below need the shifted origin back, free of
    // what PaintWindow changed.
    SavedDC window(DC);
    PaintWindow(DC);
  }
  // Non-windowed siblings below the child (all of them under a windowed child) show through.
  for (TControl* c : FControls) {
    if (c == Child) break;
    if (!dynamic_cast<TWinControl*>(c) && c->GetVisible() && RectsIntersect(c->GetBoundsRect(), Child->GetBoundsRect()))
      PaintChild(DC, c);
  }
}

void TWinControl::WMPaint(TMessage&) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(FHandle.get(), &ps);
  if (!dc) return;
  // Matches BeginPaint on each way out from here, the early returns and exceptions included.
  ScopeExit end([&] { ::EndPaint(FHandle.get(), &ps); });
  const bool hasGraphicChildren = std::any_of(FControls.begin(), FControls.end(), [](TControl* c) {
    return c->GetVisible() && !dynamic_cast<TWinControl*>(c);
  });
  // A control that covers all of itself and holds no other painting can draw straight on
  // the screen; everything else is composed off-screen first, so nothing flickers.
  if (!FDoubleBuffered || (GetControlStyle().Contains(TControlStyleFlag::csOpaque) && !hasGraphicChildren)) {
    PaintTo(dc);
    return;
  }
  const RECT& r = ps.rcPaint;
  if (r.right <= r.left || r.bottom <= r.top) return;
  // The buffer covers just the area to repaint. For an area from (100, 40) to (180, 90) it is 80
  // by 50, and the shifted origin puts the control's point (100, 40) at (0, 0), so PaintTo uses
  // its usual coordinates. The origin goes back to 0 before the copy, because BitBlt reads its
  // source position in logical units.
  TBitmap buffer(r.right - r.left, r.bottom - r.top);
  HDC mem = buffer.GetCanvas().GetHandle();
  ::SetViewportOrgEx(mem, -r.left, -r.top, nullptr);
  PaintTo(mem);
  ::SetViewportOrgEx(mem, 0, 0, nullptr);
  ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, SRCCOPY);
}

// --- mouse ---

void TWinControl::TrackMouseControl(TControl* Control) {
  if (Control == g_mouseControl) return;
  TControl* old = g_mouseControl;
  // Set before MouseLeave is called, so a handler that asks for the control under the mouse gets
  // the new one.
  g_mouseControl = Control;
  if (old) old->MouseLeave();
  // MouseLeave may have changed the tracking or destroyed the new control, which clears the
  // pointer; MouseEnter is called if it still holds.
  if (Control && g_mouseControl == Control) {
    Control->MouseEnter();
    // A leave request is used up when its message is sent, so each newly entered control asks
    // again.
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, FHandle.get(), 0};
    ::TrackMouseEvent(&t);
  }
}

// Finds the control a mouse message is for and calls its handler in that control's own
// coordinates. Non-windowed children have no messages of their own and get theirs this way. The
// default handling is not called, so the result stays 0.
void TWinControl::MouseMessage(TMessage& Message) {
  // Read as signed, since during capture the pointer may be left of or above the window.
  const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  // A control that took the capture gets the messages until release, even when the pointer is
  // outside it; otherwise position decides, with this control as the fallback.
  TControl* target = FCaptureControl;
  if (!target) {
    target = ControlAtPos(p);
    if (!target) target = this;
  }
  // With the pointer at (50, 40) and a child at (30, 10), the child receives (20, 30).
  const TPoint local = target == this ? p : TPoint{p.X - target->GetLeft(), p.Y - target->GetTop()};
  TShiftState shift = KeysToShiftState(Message.WParam);
  auto button = [&]() {
    switch (Message.Msg) {
      case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return TMouseButton::mbRight;
      case WM_MBUTTONDOWN: case WM_MBUTTONUP: return TMouseButton::mbMiddle;
      default: return TMouseButton::mbLeft;
    }
  };
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      // Tracking rests during capture, so dragging across other controls does not make them react
      // as entered.
      if (!FCaptureControl) TrackMouseControl(target);
      target->MouseMove(shift, local.X, local.Y);
      break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: {
      const bool dbl = Message.Msg == WM_LBUTTONDBLCLK || Message.Msg == WM_RBUTTONDBLCLK;
      // The second press of a double click also arrives as MouseDown, marked with ssDouble; for
      // the left button DblClick follows it.
      if (dbl) shift.Include(TShiftStateFlag::ssDouble);
      if (target->GetControlStyle().Contains(TControlStyleFlag::csCaptureMouse)) {
        FCaptureControl = target;
        ::SetCapture(FHandle.get());
      }
      target->MouseDown(button(), shift, local.X, local.Y);
      if (dbl && Message.Msg == WM_LBUTTONDBLCLK) target->DblClick();
      break;
    }
    // The button releases come here. WParam tells which buttons are still down, so with left and
    // right both held the first release keeps the capture and the second ends it.
    default: {
      const bool captured = FCaptureControl != nullptr;
      if (captured && !(Message.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
        FCaptureControl = nullptr;
        ::ReleaseCapture();
      }
      // The target was chosen before the capture was cleared, so the control that got the press
      // also gets this release, wherever the pointer is.
      target->MouseUp(button(), shift, local.X, local.Y);
      break;
    }
  }
}

}  // namespace platform
