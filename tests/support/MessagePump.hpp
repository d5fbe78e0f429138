#pragma once
// Bounded waits on the main thread: messages (timers, paints, hand-overs) are handled while
// waiting, and a wait that runs out fails naming what it waited for.
//
//   ASSERT_TRUE(testing_support::PumpUntil([&] { return done; }, 5000, "the animation's end"));
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/ui/Application.hpp"

namespace testing_support {

// Handles messages until Done() holds (success) or TimeoutMs have passed (failure).
template <typename F>
::testing::AssertionResult PumpUntil(F Done, DWORD TimeoutMs, const char* What) {
  const ULONGLONG end = ::GetTickCount64() + TimeoutMs;
  for (;;) {
    platform::Application->ProcessMessages();
    if (Done()) return ::testing::AssertionSuccess();
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return ::testing::AssertionFailure() << "timed out after " << TimeoutMs << " ms waiting for " << What;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 20)), QS_ALLINPUT);
  }
}

// Handles messages for DurationMs, whatever comes.
inline void PumpFor(DWORD DurationMs) {
  (void)PumpUntil([] { return false; }, DurationMs, "");
}

}  // namespace testing_support
