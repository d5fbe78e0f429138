/*
 * Turns the WM_TIMER messages of a private utility window into OnTimer calls. The constructor and
 * both setters go through UpdateTimer, which alone starts the system timer and records in FRunning
 * whether one exists; the destructor stops it by that flag.
 */
#include "platform/runtime/Timer.hpp"

#include "platform/core/ClassBuilder.hpp"
#include "platform/runtime/Thread.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TTimer) {
  c.Property(L"Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled, true);
  c.Property(L"Interval", &TTimer::GetInterval, &TTimer::SetInterval, 1000u);
  c.Event(L"OnTimer", &TTimer::OnTimer);
}

namespace {
const UINT_PTR kTimerID = 1;
}

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), FWindow([this](UINT Msg, WPARAM WParam, LPARAM) {
        if (Msg != WM_TIMER || WParam != kTimerID) return false;
        // OnTimer may free this timer: nothing of it is touched afterwards.
        if (OnTimer) OnTimer(this);
        return true;
      }) {
  InitSynchronize();
  UpdateTimer();
}

TTimer::~TTimer() {
  if (FRunning) KillTimer(FWindow.GetHandle(), kTimerID);
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (FRunning) KillTimer(FWindow.GetHandle(), kTimerID);
  // An interval of 0 or design mode leaves the timer stopped. Going from 1000 to 250 while enabled
  // starts a full 250 ms afresh.
  FRunning = FEnabled && FInterval > 0 && !IsDesigning() && SetTimer(FWindow.GetHandle(), kTimerID, FInterval, nullptr) != 0;
}

}  // namespace platform
