#pragma once
// The canvas of a control. While the control paints it draws on the paint's device context;
// outside a paint it takes a device context of the control's window (for a non-windowed
// control, of its parent's, moved to the control and clipped to it), which goes back to the
// system when the current window message ends.
#include "platform/graphics/Canvas.hpp"

namespace platform {

class TControl;

class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl& Control) : FControl(Control) {}
  ~TControlCanvas() override;
  // Draws on DC (a paint's) until EndPaint; a context taken outside the paint goes back first.
  void BeginPaint(HDC DC);
  void EndPaint();
  // Gives back the context taken outside a paint, if any.
  void FreeHandle();
  // Gives back every context taken outside a paint (the framework calls this after each message).
  static void FreeDeviceContexts();

 protected:
  void CreateHandle() override;

 private:
  TControl& FControl;
  HWND FWindow = nullptr;
  HDC FTaken = nullptr;
};

}  // namespace platform
