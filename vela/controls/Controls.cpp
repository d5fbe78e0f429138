/*
 * Renders Fluent controls into off-screen bitmaps and copies those bitmaps to the screen on paint.
 * Invalidate on a windowed control leads to RenderBuffer, which sizes and clears the buffer and
 * calls PaintBuffer; Paint later copies the result, updates the focus ring and invalidates
 * transparent siblings created later. An open FXRenderBatch diverts that render into a shared
 * queue, which the outermost Flush empties. Mouse and focus events change the interaction state
 * and the flag that decides whether the focus ring shows. Graphic controls follow the same buffer
 * scheme but render at once, without the queue.
 */
#include "vela/controls/Controls.hpp"

#include <vector>

#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Screen.hpp"
#include "vela/controls/FocusRing.hpp"
#include "vela/foundation/GDI.hpp"
#include "vela/foundation/GDIColor.hpp"
#include "vela/foundation/Graphics.hpp"
#include "vela/popup/PopupMenu.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {

using platform::TBitmap;
using platform::TControl;

namespace {

void FillBitmap(TBitmap& bitmap, TColor color) {
  platform::TCanvas& c = bitmap.GetCanvas();
  c.GetBrush().SetStyle(platform::TBrushStyle::bsSolid);
  c.GetBrush().SetColor(color);
  c.FillRect(TRect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
}

// Returns true only when the size really changed, so a caller can resize a companion bitmap in the
// same step and leave both alone otherwise.
bool Resized(TBitmap& bitmap, const TControl& control) {
  if (bitmap.GetWidth() == control.GetWidth() && bitmap.GetHeight() == control.GetHeight()) return false;
  bitmap.SetSize(control.GetWidth(), control.GetHeight());
  return true;
}

// Number of open batches. Batches may nest: with two open, the inner Flush only lowers this to 1,
// and the outer one brings it to 0 and renders.
int gBatchDepth = 0;
std::vector<FXWindowsControl*>& PendingRenders() {
  static std::vector<FXWindowsControl*> pending;
  return pending;
}

}  // namespace

FXRenderBatch::FXRenderBatch() { ++gBatchDepth; }

FXRenderBatch::~FXRenderBatch() {
  // After Flush the batch no longer counts towards the depth, so lowering it again here would
  // close a batch that belongs to an outer scope.
  if (!FOpen) return;
  // Left by an exception: drop the queue rather than render from a destructor.
  if (--gBatchDepth > 0) return;
  for (FXWindowsControl* c : PendingRenders()) c->FRenderPending = false;
  PendingRenders().clear();
}

void FXRenderBatch::Flush() {
  if (!FOpen) return;
  FOpen = false;
  if (--gBatchDepth > 0) return;
  std::vector<FXWindowsControl*>& pending = PendingRenders();
  // A render may free or queue controls; take them one at a time.
  for (size_t i = 0; i < pending.size(); ++i) {
    FXWindowsControl* c = pending[i];
    if (!c) continue;
    // Cleared before the render, so that a batch opened inside RenderBuffer can queue this control
    // again.
    c->FRenderPending = false;
    c->RenderBuffer();
  }
  pending.clear();
}

// Blanks the entries instead of erasing them: Flush may be walking the queue by index, and an
// erase would shift a waiting control into a position already passed.
void FXRenderBatch::Forget(FXWindowsControl* Control) {
  for (FXWindowsControl*& c : PendingRenders())
    if (c == Control) c = nullptr;
}

PLATFORM_CLASS_INFO(FXCustomControl) {}

PLATFORM_CLASS_INFO(FXWindowsControl) {
  c.Property(L"Transparent", &FXWindowsControl::GetTransparent, &FXWindowsControl::SetTransparent, true);
  c.Property(L"Opacity", &FXWindowsControl::GetOpacity, &FXWindowsControl::SetOpacity, std::uint8_t{255});
  c.Property(L"PopupMenu", &FXWindowsControl::GetPopupMenu, &FXWindowsControl::SetPopupMenu);
}

// Asks the immediate parent only. A null control, no parent or an unthemed parent gives Default;
// the search does not climb further.
TColor GetParentBackgroundColor(const TControl* Control, TColor Default) {
  if (!Control || !Control->GetParent()) return Default;
  if (FXControl* themed = AsFXControl(Control->GetParent())) return themed->Background();
  return Default;
}

FXWindowsControl::FXWindowsControl(platform::TComponent* AOwner) : FXCustomControl(AOwner) {
  SetTabStop(true);
  SetParentColor(false);
  SetControlStyle(GetControlStyle() + platform::TControlStyleFlag::csCaptureMouse +
                  platform::TControlStyleFlag::csOpaque);
  GetCanvas().GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  FBuffer = std::make_unique<TBitmap>();
  FBackground = std::make_unique<TBitmap>();
  // Must come last, since it uses both bitmaps.
  ResizeBuffer();
}

FXWindowsControl::~FXWindowsControl() {
  if (FRenderPending) FXRenderBatch::Forget(this);
  // The ring has no owner, so it is deleted here. If the parent freed it first, Notification has
  // already set the pointer to null and the delete does nothing.
  delete FFocusRing;
}

void FXWindowsControl::CreateWnd() {
  // Set before the base call, so Creating() is already false for code that runs while the window
  // is being made.
  FCreated = true;
  FXCustomControl::CreateWnd();
  ComponentCreated();
}

void FXWindowsControl::Invalidate() {
  FXCustomControl::Invalidate();
  // Base constructors invalidate before the buffers exist.
  if (!FBuffer || !FBufferedComponent || !GetParent()) return;
  // The window itself is already invalidated above; only the buffer render waits for the batch.
  // The pending flag keeps a control from entering the queue twice.
  if (gBatchDepth > 0) {
    if (!FRenderPending) PendingRenders().push_back(this);
    FRenderPending = true;
    return;
  }
  RenderBuffer();
}

void FXWindowsControl::RenderBuffer() {
  // Checked again because a queued control may have lost its parent between Invalidate and Flush.
  if (!FBuffer || !FBufferedComponent || !GetParent()) return;
  ResizeBuffer();
  ClearBuffer();
  PaintBuffer();
}

void FXWindowsControl::ResizeBuffer() {
  if (!FBufferedComponent) return;
  // FBackground is resized only along with FBuffer, so the two must not be resized separately:
  // Paint and DrawBackground lay one over the other from 0, 0.
  if (Resized(*FBuffer, *this)) FBackground->SetSize(GetWidth(), GetHeight());
}

void FXWindowsControl::ClearBuffer() { FillBitmap(*FBuffer, GetColor()); }

void FXWindowsControl::DrawBackground() {
  BuildBackground();
  FBuffer->GetCanvas().Draw(0, 0, *FBackground);
}

// Starts from the control's own colour and, if transparent, copies in the overlapping parts of
// earlier siblings' buffers. It reads their finished buffers and never asks them to render, so
// they must be up to date by then.
void FXWindowsControl::BuildBackground() {
  FillBitmap(*FBackground, GetColor());
  if (!FTransparent || !GetParent()) return;
  const TRect mine = GetBoundsRect();
  const int myIndex = GetComponentIndex();
  platform::TWinControl* parent = GetParent();
  for (int i = 0; i < parent->GetControlCount(); ++i) {
    TControl* sibling = parent->GetControl(i);
    // The strict index order means two overlapping controls never copy from each other.
    if (sibling == this || !sibling->GetVisible() || sibling->GetComponentIndex() >= myIndex) continue;
    TBitmap* buffer = nullptr;
    if (auto* w = dynamic_cast<FXWindowsControl*>(sibling))
      buffer = w->FBuffer.get();
    else if (auto* g = dynamic_cast<FXBufferGraphicControl*>(sibling))
      buffer = &g->GetBuffer();
    if (!buffer) continue;
    const TRect overlap = platform::IntersectRect(mine, sibling->GetBoundsRect());
    if (platform::IsRectEmpty(overlap)) continue;
    // The overlap is in parent coordinates and each bitmap needs its own. With this control at
    // 100, 50 and a sibling covering 80, 40 to 140, 70, an overlap of 100, 50 to 140, 70 becomes
    // 0, 0 to 40, 20 here and 20, 10 to 60, 30 in the sibling.
    TRect dest = overlap, source = overlap;
    dest.Offset(-mine.Left, -mine.Top);
    source.Offset(-sibling->GetLeft(), -sibling->GetTop());
    FBackground->GetCanvas().CopyRect(dest, buffer->GetCanvas(), source);
  }
}

TColor FXWindowsControl::GetParentBackgroundColor(TColor Default) const {
  return vela::GetParentBackgroundColor(this, Default);
}

void FXWindowsControl::Paint() {
  FXCustomControl::Paint();
  platform::TCanvas& canvas = GetCanvas();
  if (FBufferedComponent) {
    if (FOpacity == 255) {
      canvas.Draw(0, 0, *FBuffer);
    } else {
      // Blends off screen, so the window receives one finished copy. FBackground holds whatever
      // BuildBackground last produced; a PaintBuffer that never calls it would leave stale pixels
      // showing through.
      TBitmap composed(GetWidth(), GetHeight());
      composed.GetCanvas().Draw(0, 0, *FBackground);
      FBuffer->DrawTransparent(composed.GetCanvas(), TRect{0, 0, GetWidth(), GetHeight()}, FOpacity);
      canvas.Draw(0, 0, composed);
    }
  }
  UpdateFocusRing();
  if (!IsReading()) InvalidateControlsAbove();
}

void FXWindowsControl::UpdateFocusRing() {
  if (!IsFocusLineVisible() || !GetParent() || !GetVisible()) {
    if (FFocusRing) FFocusRing->Conceal();
    return;
  }
  // Lets a derived control refresh FFocusRect first, since the placement below reads it.
  UpdateFocusRect();
  if (!FFocusRing) {
    FFocusRing = new FXFocusRing(nullptr);
    FFocusRing->FreeNotification(this);
  }
  TRect around = FFocusRect;
  // The ring is a child of the parent, so the rectangle moves from client to parent coordinates:
  // 0, 0 to 100, 24 in a control at 20, 10 becomes 20, 10 to 120, 34.
  around.Offset(GetLeft(), GetTop());
  FFocusRing->Place(GetParent(), around, FFocusRoundness,
                    GetParentBackgroundColor(ThemeManager->SystemColor->GetBackGround()));
}

void FXWindowsControl::Notification(platform::TComponent* AComponent, platform::TOperation Operation) {
  FXCustomControl::Notification(AComponent, Operation);
  if (Operation == platform::TOperation::opRemove && AComponent == FFocusRing) FFocusRing = nullptr;
}

// The counterpart of BuildBackground: siblings that copied this buffer must copy it again. Opaque
// siblings are left out because they take nothing from it.
void FXWindowsControl::InvalidateControlsAbove() {
  platform::TWinControl* parent = GetParent();
  if (!parent) return;
  const TRect mine = GetBoundsRect();
  const int myIndex = GetComponentIndex();
  for (int i = 0; i < parent->GetControlCount(); ++i) {
    auto* sibling = dynamic_cast<FXWindowsControl*>(parent->GetControl(i));
    if (!sibling || sibling == this) continue;
    // Only later-created controls: the chain of re-renders always ends.
    if (sibling->GetComponentIndex() > myIndex && sibling->FTransparent &&
        platform::RectsIntersect(mine, sibling->GetBoundsRect()))
      sibling->Invalidate();
  }
}

void FXWindowsControl::UpdateFocusRect() { FFocusRect = TRect{0, 0, GetClientWidth(), GetClientHeight()}; }

void FXWindowsControl::OpenPopupMenu(int X, int Y) {
  if (FPopupMenu) FPopupMenu->PopupAtPoint(ClientToScreen({X, Y}));
}

void FXWindowsControl::HandleKeyDown(bool&, WORD, platform::TShiftState) {}

void FXWindowsControl::InteractionStateChanged(FXControlState) { RepaintWindow(); }

// Force runs the hook even when the state is unchanged; the previous state then equals the current
// one unless KeepPrevious is false. Going None, Hover, Press leaves Hover as the previous state.
void FXWindowsControl::SetState(FXControlState AState, bool Force, bool KeepPrevious) {
  if (AState == FInteraction && !Force) return;
  if (KeepPrevious) FPreviousInteraction = FInteraction;
  FInteraction = AState;
  InteractionStateChanged(AState);
}

void FXWindowsControl::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (!IsDesigning()) Invalidate();
}

void FXWindowsControl::SetOpacity(std::uint8_t Value) {
  if (Value == FOpacity) return;
  FOpacity = Value;
  Invalidate();
}

FXMnemonics FXWindowsControl::Mnemonics() {
  return KeyboardCuesShown(UISF_HIDEACCEL) ? FXMnemonics::Shown : FXMnemonics::Hidden;
}

bool FXWindowsControl::IsFocusLineVisible() const {
  auto* self = const_cast<FXWindowsControl*>(this);
  return FAutoFocusLine && FHasEnteredTab && !IsDesigning() && self->Focused() && self->KeyboardCuesShown(UISF_HIDEFOCUS);
}

void FXWindowsControl::Resize() { FXCustomControl::Resize(); }

void FXWindowsControl::WndProc(platform::TMessage& Message) {
  FXCustomControl::WndProc(Message);
  if (Message.Msg == WM_SIZE && HandleAllocated()) Invalidate();
  // The keyboard was used: the focus line shows now.
  if (Message.Msg == WM_UPDATEUISTATE && FAutoFocusLine && Focused()) RepaintWindow();
  // The stroke follows the control when it moves, shows or hides.
  if (Message.Msg == WM_WINDOWPOSCHANGED && FFocusRing) UpdateFocusRing();
}

void FXWindowsControl::MouseEnter() {
  SetState(FXControlState::Hover);
  FXCustomControl::MouseEnter();
}

void FXWindowsControl::MouseLeave() {
  SetState(FXControlState::None);
  FXCustomControl::MouseLeave();
}

void FXWindowsControl::MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) {
  FXCustomControl::MouseDown(Button, Shift, X, Y);
  if (FInteraction == FXControlState::Hover && Button == platform::TMouseButton::mbLeft) SetState(FXControlState::Press);
  // Focus is taken after the state becomes Press, because DoEnter reads that state to tell a click
  // from other ways of gaining focus. In the other order a click would show the focus line.
  if (FInteraction == FXControlState::Press && !Focused() && CanFocus()) SetFocus();
  // Covers a control that already had the focus from the keyboard: clicking it hides the line
  // without any focus change.
  if (FHasEnteredTab) {
    FHasEnteredTab = false;
    if (FAutoFocusLine) RepaintWindow();
  }
}

void FXWindowsControl::MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) {
  FXCustomControl::MouseUp(Button, Shift, X, Y);
  SetState(FXControlState::Hover);
  if (Button == platform::TMouseButton::mbRight) OpenPopupMenu(X, Y);
}

void FXWindowsControl::DoEnter() {
  FXCustomControl::DoEnter();
  // Any focus gained outside a press counts as keyboard entry, including a SetFocus call from
  // code.
  if (FAutoFocusLine && FInteraction != FXControlState::Press) {
    FHasEnteredTab = true;
    RepaintWindow();
  }
}

void FXWindowsControl::DoExit() {
  FXCustomControl::DoExit();
  if (FAutoFocusLine) {
    FHasEnteredTab = false;
    RepaintWindow();
  }
}

void FXWindowsControl::KeyDown(WORD& Key, platform::TShiftState Shift) {
  bool canHandle = true;
  // The hook gets the key by value, so it can hold the key back from the base class by clearing
  // canHandle but cannot replace it.
  HandleKeyDown(canHandle, Key, Shift);
  if (canHandle) FXCustomControl::KeyDown(Key, Shift);
}

PLATFORM_CLASS_INFO(FXBufferGraphicControl) {
  c.Property(L"PopupMenu", &FXBufferGraphicControl::GetPopupMenu, &FXBufferGraphicControl::SetPopupMenu);
}

FXBufferGraphicControl::FXBufferGraphicControl(platform::TComponent* AOwner) : TGraphicControl(AOwner) {
  FBuffer = std::make_unique<TBitmap>();
  ResizeBuffer();
}

FXBufferGraphicControl::~FXBufferGraphicControl() = default;

void FXBufferGraphicControl::Invalidate() {
  TGraphicControl::Invalidate();
  if (!FBuffer) return;
  ResizeBuffer();
  PaintBuffer();
}

void FXBufferGraphicControl::ResizeBuffer() { Resized(*FBuffer, *this); }

void FXBufferGraphicControl::Loaded() {
  TGraphicControl::Loaded();
  // A graphic control has no window and so no CreateWnd; the ComponentCreated hook runs from here
  // instead.
  ComponentCreated();
}

void FXBufferGraphicControl::Paint() {
  TGraphicControl::Paint();
  GetCanvas().Draw(0, 0, *FBuffer);
  if (!IsReading()) InvalidateControlsAbove();
}

// Needs no index test to end: the windowed version invalidates only windowed siblings, so the
// chain does not return to this control.
void FXBufferGraphicControl::InvalidateControlsAbove() {
  platform::TWinControl* parent = GetParent();
  if (!parent) return;
  // Windowed controls always lie above graphic ones.
  for (int i = 0; i < parent->GetControlCount(); ++i) {
    auto* sibling = dynamic_cast<FXWindowsControl*>(parent->GetControl(i));
    if (sibling && sibling->GetTransparent() && platform::RectsIntersect(GetBoundsRect(), sibling->GetBoundsRect()))
      sibling->Invalidate();
  }
}

// Unlike the windowed version, the base hook called here is empty, so a state change repaints
// nothing unless a derived class overrides it.
void FXBufferGraphicControl::SetState(FXControlState AState) {
  if (AState == FInteraction) return;
  FPreviousInteraction = FInteraction;
  FInteraction = AState;
  InteractionStateChanged(AState);
}

void FXBufferGraphicControl::MouseEnter() {
  SetState(FXControlState::Hover);
  TGraphicControl::MouseEnter();
}

void FXBufferGraphicControl::MouseLeave() {
  SetState(FXControlState::None);
  TGraphicControl::MouseLeave();
}

void FXBufferGraphicControl::MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (FInteraction == FXControlState::Hover && Button == platform::TMouseButton::mbLeft) SetState(FXControlState::Press);
}

void FXBufferGraphicControl::MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  SetState(FXControlState::Hover);
  // Uses the cursor's screen position at this moment rather than X and Y, so no client conversion
  // is needed.
  if (Button == platform::TMouseButton::mbRight && FPopupMenu) FPopupMenu->PopupAtPoint(platform::Screen->GetCursorPos());
}

}  // namespace vela
