#pragma once
// A windowed control that paints itself on its canvas in Paint. The transparent variant lets
// its parent's painting (and the non-windowed controls under it) show wherever it paints
// nothing, by composing them under its own painting.
#include <memory>

#include "platform/ui/ControlCanvas.hpp"
#include "platform/ui/WinControl.hpp"

namespace platform {

class TCustomControl : public TWinControl {
  PLATFORM_CLASS(TCustomControl, TWinControl)

 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas& GetCanvas() { return *FCanvas; }

 protected:
  virtual void Paint() {}
  void PaintWindow(HDC DC) override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

class TCustomTransparentControl : public TCustomControl {
  PLATFORM_CLASS(TCustomTransparentControl, TCustomControl)

 public:
  explicit TCustomTransparentControl(TComponent* AOwner);
  // Mouse input over the control reaches it (true) or passes to what lies beneath.
  bool GetInterceptMouse() const { return FInterceptMouse; }
  void SetInterceptMouse(bool Value) { FInterceptMouse = Value; }
  void WndProc(TMessage& Message) override;

 protected:
  void PaintBackground(HDC DC) override;

 private:
  bool FInterceptMouse = false;
};

}  // namespace platform
