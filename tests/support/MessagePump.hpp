#pragma once
// Waiting on the main thread while its messages (and the animation runners' hand-overs)
// keep being handled, always with a deadline.
#include <windows.h>

#include "platform/ui/Application.hpp"

namespace testing_support {

// Handles messages until Condition holds or TimeoutMs passed; true when it holds.
template <typename F>
bool PumpUntil(F Condition, DWORD TimeoutMs = 5000) {
  const ULONGLONG end = ::GetTickCount64() + TimeoutMs;
  for (;;) {
    platform::Application->ProcessMessages();
    if (Condition()) return true;
    if (::GetTickCount64() > end) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// Handles messages for Milliseconds.
inline void PumpFor(DWORD Milliseconds) {
  PumpUntil([] { return false; }, Milliseconds);
}

}  // namespace testing_support
