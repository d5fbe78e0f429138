// TCustomForm at the monitor's DPI: a form is designed at 96 dpi; one that opens on a
// monitor of another DPI, or is moved to one, scales its client area, its controls, their
// fonts and margins by the ratio, as a per-monitor aware program must.
#include "platform/ui/Form.hpp"
#include "platform/ui/Screen.hpp"

namespace platform {

void TCustomForm::ScaleToMonitor() {
  if (GetParent()) return;
  ScaleToDpi(HandleAllocated() ? static_cast<int>(::GetDpiForWindow(GetHandle())) : Screen->GetPixelsPerInch());
}

void TCustomForm::ScaleToDpi(int Dpi) {
  if (Dpi <= 0 || Dpi == FPixelsPerInch) return;
  ScaleBy(Dpi, FPixelsPerInch);
  FPixelsPerInch = Dpi;
}

void TCustomForm::ScaleControlBounds(int M, int D) {
  if (GetParent()) return TWinControl::ScaleControlBounds(M, D);
  // The frame is the system's, drawn at the monitor's DPI already: only the client area scales.
  const TRect client = GetClientRect();
  SetClientWidth(::MulDiv(client.Width(), M, D));
  SetClientHeight(::MulDiv(client.Height(), M, D));
}

void TCustomForm::DpiChanged(TMessage& Message) {
  ScaleToDpi(HIWORD(Message.WParam));
  const RECT& r = *reinterpret_cast<const RECT*>(Message.LParam);
  SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  Message.Result = 0;
}

}  // namespace platform
