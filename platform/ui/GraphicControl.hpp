#pragma once
// A control without a window of its own: it paints on its parent's surface, inside its
// bounds, when the parent paints (or when its canvas is used directly).
#include <memory>

#include "platform/ui/Control.hpp"
#include "platform/ui/ControlCanvas.hpp"

namespace platform {

class TGraphicControl : public TControl {
  PLATFORM_CLASS(TGraphicControl, TControl)

 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas& GetCanvas() { return *FCanvas; }
  void PaintOn(HDC DC) override;
  // A picture: decoration, left out, unless it has an accessible name.
  void DescribeAccessible(TAccessibleNode& Node) override;

 protected:
  virtual void Paint() {}

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

}  // namespace platform
