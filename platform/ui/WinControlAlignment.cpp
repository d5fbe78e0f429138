// TWinControl: the children, and their layout by Align (with margins) and Anchors.
#include "platform/ui/WinControl.hpp"

#include <algorithm>
#include <vector>

namespace platform {

// Keeps the ordered list of children and places them in the client rectangle. Adding or removing a
// child ends in Realign, which runs AlignControls unless a layout is already running, alignment is
// disabled or the control is still loading. AlignControls gives the rectangle away edge by edge,
// then lets the unaligned children follow their anchors. List order is also stacking order: hit
// testing goes from the last child back to the first.
void TWinControl::InsertControl(TControl* Control) {
  FControls.push_back(Control);
  Control->FParent = this;
  Control->ParentColorChanged();
  Control->ParentFontChanged();
  Control->ParentShowHintChanged();
  Control->UpdateAnchorRules();
  // A windowed child gets its window now only if this control already has one; a child that brings
  // its own window is moved under this one instead.
  if (auto* w = dynamic_cast<TWinControl*>(Control); w && FHandle && !w->HandleAllocated()) w->CreateHandle();
  else if (auto* w2 = dynamic_cast<TWinControl*>(Control); w2 && w2->HandleAllocated())
    ::SetParent(w2->GetHandle(), FHandle ? FHandle.get() : nullptr);
  Realign();
  Control->Invalidate();
}

void TWinControl::RemoveControl(TControl* Control) {
  auto it = std::find(FControls.begin(), FControls.end(), Control);
  if (it == FControls.end()) return;
  Control->Invalidate();
  // The mouse and capture pointers are dropped before the child leaves the list, so that neither
  // keeps pointing to a control that may soon be destroyed.
  ForgetMouseControl(Control);
  if (FCaptureControl == Control) FCaptureControl = nullptr;
  FControls.erase(it);
  if (auto* w = dynamic_cast<TWinControl*>(Control)) w->DestroyWnd();
  Control->FParent = nullptr;
  Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const {
  for (const TControl* c = Control; c; c = c->GetParent())
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint P, bool AllowDisabled, bool AllowWindowed) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    // Windowed children receive their mouse messages from the system directly, so by default they
    // are passed over.
    if (!AllowWindowed && dynamic_cast<TWinControl*>(c)) continue;
    if (c->GetVisible() && (AllowDisabled || c->GetEnabled()) && PtInRect(c->GetBoundsRect(), P)) return c;
  }
  return nullptr;
}

void TWinControl::EnableAlign() {
  // Calls nest: after two DisableAlign calls only the second EnableAlign brings the level to 0 and
  // runs the postponed layout. A surplus call changes nothing.
  if (FAlignLevel > 0 && --FAlignLevel == 0 && FRealignPending) Realign();
}

void TWinControl::Realign() {
  // Moving children can ask for a layout again; such a nested request is dropped, not postponed.
  if (FAligning) return;
  if (FAlignLevel > 0 || IsLoading() || IsReading()) {
    FRealignPending = true;
    return;
  }
  FRealignPending = false;
  FAligning = true;
  try {
    TRect rect = GetClientRect();
    AlignControls(nullptr, rect);
  } catch (...) {
    // Without this reset, every later Realign would return at its first check.
    FAligning = false;
    throw;
  }
  FAligning = false;
  FClientSizeAtAlign = TSize{GetClientWidth(), GetClientHeight()};
}

void TWinControl::AlignControls(TControl*, TRect& Rect) {
  // The order decides who gets the corners. In a 200x100 client area, a top child 20 high takes
  // the full width, a left child 50 wide then gets 50x80 below it, and a client child the
  // remaining 150x80.
  static constexpr TAlign kOrder[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
  for (TAlign align : kOrder) {
    std::vector<TControl*> list;
    for (TControl* c : FControls)
      if (c->GetAlign() == align && c->GetVisible()) list.push_back(c);
    // Controls of one edge keep the order of their positions along it.
    std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
      switch (align) {
        case TAlign::alTop: return a->GetTop() < b->GetTop();
        case TAlign::alBottom: return a->GetTop() + a->GetHeight() > b->GetTop() + b->GetHeight();
        case TAlign::alLeft: return a->GetLeft() < b->GetLeft();
        case TAlign::alRight: return a->GetLeft() + a->GetWidth() > b->GetLeft() + b->GetWidth();
        default: return false;
      }
    });
    for (TControl* c : list) {
      const bool m = c->GetAlignWithMargins();
      const int ml = m ? c->FMargins->GetLeft() : 0, mt = m ? c->FMargins->GetTop() : 0;
      const int mr = m ? c->FMargins->GetRight() : 0, mb = m ? c->FMargins->GetBottom() : 0;
      const int w = c->GetWidth(), h = c->GetHeight();
      switch (align) {
        case TAlign::alTop:
          c->SetBounds(Rect.Left + ml, Rect.Top + mt, Rect.Width() - ml - mr, h);
          // With a height of 20 and margins of 3, the next child starts 26 lower.
          Rect.Top += h + mt + mb;
          break;
        case TAlign::alBottom:
          c->SetBounds(Rect.Left + ml, Rect.Bottom - mb - h, Rect.Width() - ml - mr, h);
          Rect.Bottom -= h + mt + mb;
          break;
        case TAlign::alLeft:
          c->SetBounds(Rect.Left + ml, Rect.Top + mt, w, Rect.Height() - mt - mb);
          Rect.Left += w + ml + mr;
          break;
        case TAlign::alRight:
          c->SetBounds(Rect.Right - mr - w, Rect.Top + mt, w, Rect.Height() - mt - mb);
          Rect.Right -= w + ml + mr;
          break;
        default:
          // Rect is not reduced here, so several alClient children share the same area.
          c->SetBounds(Rect.Left + ml, Rect.Top + mt, Rect.Width() - ml - mr, Rect.Height() - mt - mb);
          break;
      }
    }
  }
  const int cw = GetClientWidth(), ch = GetClientHeight();
  // Anchors are measured against the whole client area, not against what the aligned children left
  // over.
  for (TControl* c : FControls)
    if (c->GetAlign() == TAlign::alNone) c->AnchorTo(cw, ch);
}

void TWinControl::ScaleBy(int M, int D) {
  // Holds back layouts requested while the sizes change, so that at most one runs, after the last
  // child is scaled.
  DisableAlign();
  TControl::ScaleBy(M, D);
  for (TControl* c : FControls) c->ScaleBy(M, D);
  EnableAlign();
}
}  // namespace platform
