/*
 * Sends message boxes to one replaceable handler, or to the system's box when none is set.
 */
#include "platform/runtime/MessageBox.hpp"

#include <windows.h>

namespace platform {
namespace {
TMessageBoxHandler& Handler() {
  // Constructed on first use, so a handler can be installed even during static initialisation.
  static TMessageBoxHandler handler;
  return handler;
}
}  // namespace

int ShowMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) {
  if (Handler()) return Handler()(text, caption, flags);
  return MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(), flags);
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler) {
  TMessageBoxHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

}  // namespace platform
