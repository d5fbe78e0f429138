/*
 * Lends a control's canvas one of two device contexts: the one of a running paint, set by
 * BeginPaint and only forgotten by EndPaint, or one that CreateHandle takes from the window
 * outside a paint. Taken contexts are registered in one shared list until FreeHandle releases
 * them, and FreeDeviceContexts empties that list in one go.
 */
#include "platform/ui/ControlCanvas.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/ui/WinControl.hpp"

namespace platform {

namespace {
std::vector<TControlCanvas*>& Holding() {
  static std::vector<TControlCanvas*> canvases;
  return canvases;
}
}  // namespace

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::BeginPaint(HDC DC) {
  FreeHandle();
  SetHandle(DC);
}

void TControlCanvas::EndPaint() { SetHandle(nullptr); }

void TControlCanvas::FreeHandle() {
  if (!FTaken) return;
  SetHandle(nullptr);
  ::ReleaseDC(FWindow, FTaken);
  FTaken = nullptr;
  FWindow = nullptr;
  auto& list = Holding();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TControlCanvas::FreeDeviceContexts() {
  // Works on a copy, because FreeHandle erases each canvas from the shared list and would
  // invalidate the iteration.
  auto list = Holding();
  for (TControlCanvas* c : list) c->FreeHandle();
}

void TControlCanvas::CreateHandle() {
  auto* windowed = dynamic_cast<TWinControl*>(&FControl);
  TWinControl* host = windowed ? windowed : FControl.GetParent();
  if (!host) throw EGraphicError(L"A control without a parent has no surface to draw on");
  FWindow = host->GetHandle();
  FTaken = ::GetDCEx(FWindow, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_CLIPCHILDREN);
  if (!FTaken) throw EGraphicError(L"Cannot draw on the control");
  if (!windowed) {
    ::SetViewportOrgEx(FTaken, FControl.GetLeft(), FControl.GetTop(), nullptr);
    // In device units: a logical clipping rectangle does not follow the moved origin under Wine.
    UniqueHandle<HRGN, DeleteGdiObject> clip(::CreateRectRgn(FControl.GetLeft(), FControl.GetTop(),
                                                             FControl.GetLeft() + FControl.GetWidth(),
                                                             FControl.GetTop() + FControl.GetHeight()));
    ::ExtSelectClipRgn(FTaken, clip.get(), RGN_AND);
  }
  // Registered only once the context is held, so a failed GetDCEx leaves no entry behind.
  Holding().push_back(this);
  SetHandle(FTaken);
}

}  // namespace platform
