#pragma once
// The hint window: the small window that shows a control's Hint under the mouse once it has
// rested there for HintPause milliseconds. Which class shows hints is the application-wide
// class reference HintWindowClass (a THintWindow descendant), made anew when it changes.
//
//   HintWindowClass = &FXDarkTooltip::StaticClass();
#include "platform/ui/CustomControl.hpp"

namespace platform {

class THintWindow : public TCustomControl {
  PLATFORM_CLASS(THintWindow, TCustomControl)

 public:
  explicit THintWindow(TComponent* AOwner);
  // The window rectangle (at the origin) the hint needs, at most MaxWidth wide.
  virtual TRect CalcHintRect(int MaxWidth, const std::wstring& Hint, void* Data);
  // Shows the hint at Rect (screen coordinates) without taking the focus.
  virtual void ActivateHint(const TRect& Rect, const std::wstring& Hint);
  void ReleaseHandle() { DestroyWnd(); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
};

extern const TClass* HintWindowClass;
// Milliseconds the mouse rests on a control before its hint shows, and the hint stays.
extern unsigned HintPause;
extern unsigned HintHidePause;

// The hint window now showing (null when none).
THintWindow* CurrentHintWindow();
// Shows the hint of the control at the mouse after the pause (the framework calls these).
void StartHintFor(TControl* Control);
// Hides the hint (of Control, or any with null) and stops a pending one.
void CancelHintFor(TControl* Control);
// Shows Control's hint at once, as after the pause.
void ActivateHintFor(TControl* Control);

// Whether one of the program's windows is the active (foreground) window.
bool IsApplicationActive();

}  // namespace platform
