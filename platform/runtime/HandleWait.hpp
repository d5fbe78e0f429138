#pragma once
// Raises OnSignal on the creating (main) thread when a kernel object is signalled, without
// polling: the process's background thread (BackgroundThread.hpp) posts to a utility window,
// and whatever message loop runs (the application's, a modal one, a message box's) delivers
// it. Once, for a process or thread that ends; every time, for an auto-reset event. Create it
// on the main thread, which must live as long as the wait; the object must stay open as long
// too.
//
//   THandleWait ended(process, [] { ... }, THandleWait::TRepeat::Once);
#include <windows.h>

#include <functional>

#include "platform/runtime/UtilityWindow.hpp"
#include "platform/runtime/BackgroundThread.hpp"

namespace platform {

class THandleWait {
 public:
  enum class TRepeat { Once, EverySignal };

  THandleWait(HANDLE Object, std::function<void()> OnSignal, TRepeat Repeat);
  ~THandleWait();
  THandleWait(const THandleWait&) = delete;
  THandleWait& operator=(const THandleWait&) = delete;

 private:
  std::function<void()> FOnSignal;
  TUtilityWindow FWindow;
  TWaitId FWait = 0;
};

}  // namespace platform
