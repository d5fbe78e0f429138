#include "platform/ui/Control.hpp"

#include <algorithm>

#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Form.hpp"
#include "platform/ui/HintWindow.hpp"
#include "platform/ui/WinControl.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TMargins) {
  c.Property(L"Left", &TMargins::GetLeft, &TMargins::SetLeft, 3);
  c.Property(L"Top", &TMargins::GetTop, &TMargins::SetTop, 3);
  c.Property(L"Right", &TMargins::GetRight, &TMargins::SetRight, 3);
  c.Property(L"Bottom", &TMargins::GetBottom, &TMargins::SetBottom, 3);
}

PLATFORM_CLASS_INFO(TControl) {
  c.Property(L"Left", &TControl::GetLeft, &TControl::SetLeft);
  c.Property(L"Top", &TControl::GetTop, &TControl::SetTop);
  c.Property(L"Width", &TControl::GetWidth, &TControl::SetWidth);
  c.Property(L"Height", &TControl::GetHeight, &TControl::SetHeight);
  c.Property(L"Align", &TControl::GetAlign, &TControl::SetAlign, TAlign::alNone);
  c.Property(L"AlignWithMargins", &TControl::GetAlignWithMargins, &TControl::SetAlignWithMargins, false);
  c.Object(L"Margins", &TControl::GetMargins);
  c.Property(L"Anchors", &TControl::GetAnchors, &TControl::SetAnchors, TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop});
  c.Property(L"Visible", &TControl::GetVisible, &TControl::SetVisible, true);
  c.Property(L"Enabled", &TControl::GetEnabled, &TControl::SetEnabled, true);
  c.Color(L"Color", &TControl::GetColor, &TControl::SetColor, clBtnFace);
  c.Property(L"ParentColor", &TControl::GetParentColor, &TControl::SetParentColor, false);
  c.Object(L"Font", &TControl::GetFont);
  c.Property(L"ParentFont", &TControl::GetParentFont, &TControl::SetParentFont, true);
  c.Property(L"Caption", &TControl::GetCaption, &TControl::SetCaption);
  c.Property(L"Hint", &TControl::GetHint, &TControl::SetHint);
  c.Property(L"ShowHint", &TControl::GetShowHint, &TControl::SetShowHint, false);
  c.Property(L"ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint, true);
  c.Property(L"Cursor", &TControl::GetCursor, &TControl::SetCursor, crDefault);
  c.Property(L"AccessibleName", &TControl::GetAccessibleName, &TControl::SetAccessibleName);
  c.Event(L"OnClick", &TControl::OnClick);
  c.Event(L"OnDblClick", &TControl::OnDblClick);
  c.Event(L"OnResize", &TControl::OnResize);
  c.Event(L"OnMouseEnter", &TControl::OnMouseEnter);
  c.Event(L"OnMouseLeave", &TControl::OnMouseLeave);
  c.Event(L"OnMouseDown", &TControl::OnMouseDown);
  c.Event(L"OnMouseUp", &TControl::OnMouseUp);
  c.Event(L"OnMouseMove", &TControl::OnMouseMove);
}

void TMargins::Assign(TPersistent* Source) {
  // Copies the four values in one step, so the parent realigns once at most instead of once per
  // side.
  if (auto* m = dynamic_cast<TMargins*>(Source)) return SetMargins(m->FLeft, m->FTop, m->FRight, m->FBottom);
  TPersistent::Assign(Source);
}

void TMargins::SetMargins(int left, int top, int right, int bottom) {
  if (left == FLeft && top == FTop && right == FRight && bottom == FBottom) return;
  FLeft = left;
  FTop = top;
  FRight = right;
  FBottom = bottom;
  // Margins take part in the layout only with AlignWithMargins, so otherwise no realign is needed.
  if (FControl->FAlignWithMargins) FControl->RequestAlign();
}

void TMargins::Change(int& field, int value) {
  if (field == value) return;
  field = value;
  if (FControl->FAlignWithMargins) FControl->RequestAlign();
}

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(TShiftStateFlag::ssShift);
  if (keys & MK_CONTROL) s.Include(TShiftStateFlag::ssCtrl);
  if (keys & MK_LBUTTON) s.Include(TShiftStateFlag::ssLeft);
  if (keys & MK_RBUTTON) s.Include(TShiftStateFlag::ssRight);
  if (keys & MK_MBUTTON) s.Include(TShiftStateFlag::ssMiddle);
  // The key flags of a mouse message have no bit for Alt, so its state is read from the keyboard;
  // a negative result means the key is down.
  if (::GetKeyState(VK_MENU) < 0) s.Include(TShiftStateFlag::ssAlt);
  return s;
}

HCURSOR CursorHandle(TCursor cursor) {
  static const struct {
    TCursor cursor;
    const wchar_t* id;
  } kCursors[] = {{crArrow, IDC_ARROW},   {crIBeam, IDC_IBEAM},       {crCross, IDC_CROSS}, {crSizeAll, IDC_SIZEALL},
                  {crHandPoint, IDC_HAND}, {crHourGlass, IDC_WAIT}, {crNo, IDC_NO}};
  for (const auto& c : kCursors)
    if (c.cursor == cursor) return ::LoadCursorW(nullptr, c.id);
  // Cursors not in the table, crDefault among them, show the arrow. These are shared system
  // cursors and must not be destroyed.
  return ::LoadCursorW(nullptr, IDC_ARROW);
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FMargins(std::make_unique<TMargins>(this)), FFont(std::make_unique<TFont>()) {
  // A change to the font made directly ends ParentFont; one that ParentFontChanged makes keeps it,
  // which is what the flag tells apart.
  FFont->OnChange = [this](TObject*) {
    if (!FAssigningParentFont) FParentFont = false;
    FontChanged();
  };
}

TControl::~TControl() {
  // The hint, the mouse tracking and the parent all refer to controls by address, so each is told
  // before this one goes.
  CancelHintFor(this);
  ForgetMouseControl(this);
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* Value) {
  if (Value == FParent) return;
  if (Value == this) throw EComponentError(L"A control cannot be its own parent");
  // FParent is not assigned here; that is left to RemoveControl and InsertControl. A null Value
  // just detaches the control.
  if (FParent) FParent->RemoveControl(this);
  if (Value) Value->InsertControl(this);
}

TCustomForm* TControl::GetParentForm() const {
  // The search starts at the parent, so a form asked for its parent form does not return itself.
  for (TWinControl* p = FParent; p; p = p->FParent)
    if (auto* form = dynamic_cast<TCustomForm*>(p)) return form;
  return nullptr;
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  // A component that is not a windowed control cannot be a parent and is ignored.
  if (auto* parent = dynamic_cast<TWinControl*>(Value)) SetParent(parent);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Negative sizes become 0, before the comparison, so asking for -5 on a control of width 0
  // changes nothing.
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool resized = AWidth != FWidth || AHeight != FHeight;
  // Both the old and the new rectangle are marked for repainting, the old one while the fields
  // still hold it.
  if (FParent && FVisible) Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FParent && FVisible) Invalidate();
  // A move made by the parent's own layout pass must not become the new starting point for
  // anchoring; any other move does.
  if (!FParent || !FParent->FAligning) UpdateAnchorRules();
  if (resized) Resize();
  RequestAlign();
}

TPoint TControl::GetClientOrigin() const {
  // Each level adds its offset to the parent's origin: a control at (10, 20) in a parent whose
  // origin is (100, 50) gives (110, 70). Without a parent the own position is taken as the origin.
  if (!FParent) return TPoint{FLeft, FTop};
  const TPoint p = FParent->GetClientOrigin();
  return TPoint{p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) const {
  const TPoint o = GetClientOrigin();
  return TPoint{P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  const TPoint o = GetClientOrigin();
  return TPoint{P.X - o.X, P.Y - o.Y};
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  RequestAlign();
}

void TControl::SetAlignWithMargins(bool Value) {
  if (Value == FAlignWithMargins) return;
  FAlignWithMargins = Value;
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (Value == FAnchors) return;
  FAnchors = Value;
  // New anchors count from where the control is now, not from where it was when the old ones were
  // set.
  UpdateAnchorRules();
}

// Records the control's bounds together with the parent's client size at that moment; AnchorTo
// works out later positions from this pair.
void TControl::UpdateAnchorRules() {
  if (!FParent) return;
  FAnchorBounds = GetBoundsRect();
  FAnchorParentSize = TSize{FParent->GetClientWidth(), FParent->GetClientHeight()};
  FAnchorSet = true;
}

// Places the control for a parent client area of pw by ph. Aligned controls are skipped, as Align
// decides their place.
void TControl::AnchorTo(int pw, int ph) {
  if (!FAnchorSet || FAlign != TAlign::alNone) return;
  const bool l = FAnchors.Contains(TAnchorKind::akLeft), r = FAnchors.Contains(TAnchorKind::akRight);
  const bool t = FAnchors.Contains(TAnchorKind::akTop), b = FAnchors.Contains(TAnchorKind::akBottom);
  // Starting from the snapshot instead of the current bounds keeps rounding from adding up over
  // many resizes and lets a control squeezed to nothing grow back.
  const TRect o = FAnchorBounds;
  const int dw = pw - FAnchorParentSize.cx, dh = ph - FAnchorParentSize.cy;
  int left = o.Left, width = o.Width(), top = o.Top, height = o.Height();
  // With Left 10, Width 100 and a parent growing from 300 to 400, both anchors give Width 200 and
  // the right one alone gives Left 110. With neither, the centre keeps its proportion: 60 becomes
  // 80, so Left is 30. The left anchor alone changes nothing.
  if (l && r) width += dw;
  else if (r) left += dw;
  else if (!l && FAnchorParentSize.cx > 0) left = ::MulDiv(o.Left + o.Width() / 2, pw, FAnchorParentSize.cx) - o.Width() / 2;
  if (t && b) height += dh;
  else if (b) top += dh;
  else if (!t && FAnchorParentSize.cy > 0) top = ::MulDiv(o.Top + o.Height() / 2, ph, FAnchorParentSize.cy) - o.Height() / 2;
  // SetBounds leaves the snapshot alone only while the parent's FAligning is set, so the starting
  // point survives only if the parent calls this during its layout pass.
  SetBounds(left, top, width, height);
}

void TControl::RequestAlign() {
  // A control with neither Align nor margins does not affect its neighbours, so moving it costs no
  // layout pass.
  if (FParent && (FAlign != TAlign::alNone || FAlignWithMargins)) FParent->Realign();
}

bool TControl::IsShowing() const {
  // Looks at the Visible flags up the whole chain: one hidden ancestor is enough for false.
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  // Invalidate ignores a control that is not showing, so hiding has to mark the area before the
  // flag changes and showing after it.
  if (FVisible) Invalidate();
  FVisible = Value;
  VisibleChanged();
  if (FVisible) Invalidate();
  if (FParent) FParent->Realign();
}

void TControl::VisibleChanged() {
  if (!FVisible) CancelHintFor(this);
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  EnabledChanged();
}

void TControl::SetColor(TColor Value) {
  // Setting the colour the control already has still ends ParentColor, but repaints nothing.
  if (Value == FColor && !FParentColor) return;
  FParentColor = false;
  if (Value == FColor) return;
  FColor = Value;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  if (Value == FParentColor) return;
  FParentColor = Value;
  // Turning ParentColor off keeps the colour last taken over; turning it on takes the parent's at
  // once.
  if (Value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent || FParent->FColor == FColor) return;
  FColor = FParent->FColor;
  ColorChanged();
}

void TControl::SetParentFont(bool Value) {
  if (Value == FParentFont) return;
  FParentFont = Value;
  if (Value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  // Without the flag, the font's OnChange would take this assignment for a direct change and
  // switch ParentFont off.
  FAssigningParentFont = true;
  FFont->Assign(*FParent->FFont);
  FAssigningParentFont = false;
}

void TControl::FontChanged() { Invalidate(); }

void TControl::SetText(const std::wstring& Value) {
  if (Value == FText) return;
  FText = Value;
  TextChanged();
  // Sent after the new text is stored, so a reader that asks back at once gets the new name.
  NotifyAccessible(this, EVENT_OBJECT_NAMECHANGE);
}

void TControl::SetAccessibleName(const std::wstring& Value) {
  if (Value == FAccessibleName) return;
  FAccessibleName = Value;
  NotifyAccessible(this, EVENT_OBJECT_NAMECHANGE);
}

// The base answer is a plain pane without a name; controls with more to say override it.
void TControl::DescribeAccessible(TAccessibleNode& Node) { Node.Role = ROLE_SYSTEM_PANE; }

void TControl::SetShowHint(bool Value) {
  // Any direct setting ends ParentShowHint, even when the value stays the same. Children that
  // follow this control are then updated.
  FParentShowHint = false;
  if (Value == FShowHint) return;
  FShowHint = Value;
  if (auto* w = dynamic_cast<TWinControl*>(this))
    for (TControl* c : w->FControls) c->ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool Value) {
  if (Value == FParentShowHint) return;
  FParentShowHint = Value;
  ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() {
  // The walk down stops at a control that has its own setting or already agrees with its parent.
  if (!FParentShowHint || !FParent || FParent->FShowHint == FShowHint) return;
  FShowHint = FParent->FShowHint;
  if (auto* w = dynamic_cast<TWinControl*>(this))
    for (TControl* c : w->FControls) c->ParentShowHintChanged();
}

bool TControl::DialogChar(wchar_t) { return false; }

bool TControl::DialogKey(WORD) { return false; }

void TControl::Invalidate() {
  if (!FParent || !FParent->HandleAllocated() || !IsShowing()) return;
  // The rectangle is in the parent's client coordinates, because a control without a window is
  // drawn on the parent's window. Nothing happens before that window exists.
  const RECT r{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
  ::InvalidateRect(FParent->GetHandle(), &r, FALSE);
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  // Relies on a control with a parent being in that parent's FControls; erasing at end() would be
  // undefined.
  list.erase(std::find(list.begin(), list.end(), this));
  // The end of the list is the top, the same order accHitTest searches by. A windowed control also
  // needs its window moved, as the system keeps its own order for windows.
  list.push_back(this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    ::SetWindowPos(w->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    ::SetWindowPos(w->GetHandle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The whole parent is repainted, since whatever the control used to cover now shows above it.
  FParent->Invalidate();
}

void TControl::ScaleBy(int M, int D) {
  ScaleControlBounds(M, D);
  // MulDiv rounds to the nearest whole number: scaling by 120/96 turns 10 into 13 (12.5 rounded
  // up).
  FMargins->SetMargins(::MulDiv(FMargins->GetLeft(), M, D), ::MulDiv(FMargins->GetTop(), M, D),
                       ::MulDiv(FMargins->GetRight(), M, D), ::MulDiv(FMargins->GetBottom(), M, D));
  // A font that follows the parent is left out: it gets the parent's size through
  // ParentFontChanged, and setting its height here would end the following.
  if (!FParentFont) FFont->SetHeight(::MulDiv(FFont->GetHeight(), M, D));
}

void TControl::ScaleControlBounds(int M, int D) {
  SetBounds(::MulDiv(FLeft, M, D), ::MulDiv(FTop, M, D), ::MulDiv(FWidth, M, D), ::MulDiv(FHeight, M, D));
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Calls WndProc directly, without the message queue, so the answer is ready on return. The base
  // WndProc answers 0.
  TMessage m{Msg, WParam, LParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) { Message.Result = 0; }

void TControl::MouseEnter() {
  StartHintFor(this);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  CancelHintFor(this);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  CancelHintFor(this);
  if (Button == TMouseButton::mbLeft) FPressed = true;
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A click needs the left button pressed and released on this control: a press inside followed by
  // a release outside the client area gives none. It is decided before FPressed is cleared and
  // before OnMouseUp can change the control's size.
  const bool click = Button == TMouseButton::mbLeft && FPressed && PtInRect(GetClientRect(), TPoint{X, Y});
  if (Button == TMouseButton::mbLeft) FPressed = false;
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
  if (click && FControlStyle.Contains(TControlStyleFlag::csClickEvents)) Click();
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::PaintOn(HDC) {}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::Loaded() {
  TComponent::Loaded();
  // A snapshot taken while properties were still being set may rest on interim sizes, so it is
  // taken again once loading is done.
  UpdateAnchorRules();
  RequestAlign();
}

}  // namespace platform
