#pragma once
// A hidden message-only window that hands the messages it receives to a callable, on the
// thread that created it: the hand-over of TThread::Synchronize and every TTimer wake the
// main thread through one. Exceptions from the handler end in Application's HandleException.
//
//   TUtilityWindow w([](UINT Msg, WPARAM, LPARAM) -> bool { return Msg == WM_TIMER; });
//   SetTimer(w.GetHandle(), 1, 100, nullptr);
#include <windows.h>

#include <functional>

#include "platform/core/Handle.hpp"

namespace platform {

inline void DestroyWindowHandle(HWND h) { ::DestroyWindow(h); }
using UniqueWindow = UniqueHandle<HWND, DestroyWindowHandle>;

class TUtilityWindow {
 public:
  // Returns true for a message it handled (result 0); the others go to DefWindowProc.
  using THandler = std::function<bool(UINT Msg, WPARAM WParam, LPARAM LParam)>;

  explicit TUtilityWindow(THandler Handler);
  TUtilityWindow(const TUtilityWindow&) = delete;
  TUtilityWindow& operator=(const TUtilityWindow&) = delete;

  HWND GetHandle() const { return FWindow.get(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
  THandler FHandler;
  UniqueWindow FWindow;
};

}  // namespace platform
