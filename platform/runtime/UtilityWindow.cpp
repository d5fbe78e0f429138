/*
 * Creates a message-only window and routes its messages to the stored handler through the object
 * pointer kept in the window's user data. The window starts with DefWindowProcW and switches to
 * WindowProc only once that pointer is stored, so messages sent during creation never reach the
 * handler.
 */
#include "platform/runtime/UtilityWindow.hpp"

#include "platform/core/CallbackException.hpp"
#include "platform/core/Errors.hpp"

namespace platform {

namespace {
const wchar_t kClassName[] = L"PlatformUtilityWindow";

void RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}
}  // namespace

TUtilityWindow::TUtilityWindow(THandler Handler) : FHandler(std::move(Handler)) {
  RegisterWindowClass();
  FWindow.reset(CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr));
  if (!FWindow) throw Exception(L"Cannot create a utility window: " + SystemErrorMessage(GetLastError()));
  SetWindowLongPtrW(FWindow.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(FWindow.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TUtilityWindow::WindowProc));
}

LRESULT CALLBACK TUtilityWindow::WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* self = reinterpret_cast<TUtilityWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
  // FWindow is declared after FHandler and so destroyed first: the handler still exists then, but
  // is not told of the destruction.
  if (self && self->FHandler && Msg != WM_DESTROY && Msg != WM_NCDESTROY) {
    try {
      // The handler may free the object that owns this window: touch nothing after it.
      if (self->FHandler(Msg, WParam, LParam)) return 0;
    } catch (...) {
      // An exception must not unwind through the system's message dispatch; the message then
      // counts as handled.
      HandleCallbackException();
      return 0;
    }
  }
  return DefWindowProcW(Window, Msg, WParam, LParam);
}

}  // namespace platform
