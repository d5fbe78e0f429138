/*
 * Changes in appearance reach the window through its creation hooks and its layer attributes.
 * CreateParams requests a layered window, CreateWnd applies the alpha and key colour to the new
 * handle, and SetMenuAlpha reapplies them when the alpha changes. WndProc lets TForm handle a
 * message first, then calls the matching callback if one is set.
 */
#include "vela/popup/PopupWindow.hpp"

#include "platform/core/ClassBuilder.hpp"

namespace vela {

PLATFORM_CLASS_INFO(FXPopupWindow) {}

FXPopupWindow::FXPopupWindow(platform::TComponent* AOwner) : TForm(AOwner) {
  SetPosition(platform::TPosition::poDesigned);
  SetBorderStyle(platform::TFormBorderStyle::bsNone);
  SetBorderIcons({});
  SetCaption(L"Popup Menu");
  SetDoubleBuffered(true);
}

void FXPopupWindow::CreateParams(platform::TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED;
  Params.ExStyle &= ~WS_EX_APPWINDOW;
}

void FXPopupWindow::CreateWnd() {
  TForm::CreateWnd();
  ApplyLayer();
}

void FXPopupWindow::WndProc(platform::TMessage& Message) {
  TForm::WndProc(Message);
  // The high word of WParam carries the minimized state, so only the low word is compared.
  if (Message.Msg == WM_ACTIVATE && OnActivation)
    OnActivation(LOWORD(Message.WParam) != WA_INACTIVE, reinterpret_cast<HWND>(Message.LParam));
  if (Message.Msg == WM_DPICHANGED && OnDpiChange) OnDpiChange();
}

void FXPopupWindow::SetMenuAlpha(std::uint8_t Value) {
  if (Value == FMenuAlpha) return;
  FMenuAlpha = Value;
  ApplyLayer();
}

void FXPopupWindow::ApplyLayer() {
  // Before the window exists the alpha just stays in FMenuAlpha; CreateWnd applies it later.
  if (!HandleAllocated()) return;
  // Both at once: setting the alpha alone would drop the key colour.
  ::SetLayeredWindowAttributes(GetHandle(), KeyColor, FMenuAlpha, LWA_COLORKEY | LWA_ALPHA);
}

void FXPopupWindow::DescribeAccessible(platform::TAccessibleNode& Node) {
  if (OnDescribeAccessible) OnDescribeAccessible(Node);
  else TForm::DescribeAccessible(Node);
}

}  // namespace vela
