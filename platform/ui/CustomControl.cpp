/*
 * Gives a windowed control a canvas to paint itself on: PaintWindow binds the canvas to the
 * paint's context, loads the control's font and colour, and calls Paint. The transparent variant
 * has its parent draw the background and can let mouse input through.
 */
#include "platform/ui/CustomControl.hpp"

#include "platform/core/ClassBuilder.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TCustomControl) {}
PLATFORM_CLASS_INFO(TCustomTransparentControl) {
  c.Property(L"InterceptMouse", &TCustomTransparentControl::GetInterceptMouse,
             &TCustomTransparentControl::SetInterceptMouse, false);
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(*this)) {}

TCustomControl::~TCustomControl() { FCanvas->FreeHandle(); }

void TCustomControl::PaintWindow(HDC DC) {
  TWinControl::PaintWindow(DC);
  FCanvas->BeginPaint(DC);
  // Unbinds the canvas even when Paint throws, so it never keeps a context whose paint is over.
  ScopeExit end([this] { FCanvas->EndPaint(); });
  FCanvas->SetFont(*GetFont());
  FCanvas->GetBrush().SetColor(GetColor());
  Paint();
}

TCustomTransparentControl::TCustomTransparentControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(GetControlStyle() - TControlStyleFlag::csOpaque);
}

void TCustomTransparentControl::PaintBackground(HDC DC) {
  if (GetParent())
    GetParent()->PaintBackgroundFor(this, DC);
  else
    TCustomControl::PaintBackground(DC);
}

void TCustomTransparentControl::WndProc(TMessage& Message) {
  // HTTRANSPARENT makes the system offer the point to the windows of the same thread beneath this
  // one.
  if (Message.Msg == WM_NCHITTEST && !FInterceptMouse) {
    Message.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::WndProc(Message);
}

}  // namespace platform
