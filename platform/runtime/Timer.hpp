#pragma once
// The timer component: raises OnTimer on the main thread every Interval milliseconds while
// Enabled (the system clamps intervals below 10 ms). Create it on the main thread.
//
//   auto* timer = new TTimer(form);
//   timer->SetInterval(1000);
//   timer->OnTimer = [this](TObject*) { NextStep(); };
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/runtime/UtilityWindow.hpp"

namespace platform {

class TTimer : public TComponent {
  PLATFORM_CLASS(TTimer, TComponent)

 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  unsigned GetInterval() const { return FInterval; }
  void SetInterval(unsigned Value);

  TNotifyEvent OnTimer;

 private:
  void UpdateTimer();
  bool FEnabled = true;
  unsigned FInterval = 1000;
  bool FRunning = false;
  TUtilityWindow FWindow;
};

}  // namespace platform
