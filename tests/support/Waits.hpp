#pragma once
// Bounded waits for the test programs. Every wait of a test has a deadline and, when it
// passes, fails naming what it waited for; none blocks forever (HandleMessage alone would:
// it sleeps until a message comes).
//
//   ASSERT_TRUE(PumpUntil([&] { return clicks > 0; }, "the panel's click"));
//   ASSERT_TRUE(WaitForThread(worker, "the worker's end"));
//   Watchdog guard(10000, "the modal form's result");  // ends Run and modal loops when due
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/runtime/Thread.hpp"

namespace testing_support {

// Long enough for a machine busy with other builds, short against ctest's per-test timeout.
constexpr DWORD kWaitMs = 15000;

// Runs the main thread's messages and hand-overs until Done holds; sleeps on
// MsgWaitForMultipleObjects between them.
[[nodiscard]] testing::AssertionResult PumpUntil(const std::function<bool()>& Done, const std::string& What,
                                   DWORD TimeoutMs = kWaitMs);
// Runs the main thread's messages and hand-overs for Ms milliseconds.
void PumpFor(DWORD Ms);
// Polls Condition without running messages (for worker threads and other processes).
[[nodiscard]] testing::AssertionResult PollUntil(const std::function<bool()>& Condition, const std::string& What,
                                   DWORD TimeoutMs = kWaitMs);
// Waits for Thread's Execute to end, running hand-overs meanwhile. A thread that does not end
// in time would hang its owner's destructor: the program then reports What and ends at once.
testing::AssertionResult WaitForThread(platform::TThread& Thread, const std::string& What, DWORD TimeoutMs = kWaitMs);
// Waits for Process to end; kills it (and what it started in its job, if any) when the
// deadline passes.
testing::AssertionResult WaitForProcess(HANDLE Process, const std::string& What, DWORD TimeoutMs = kWaitMs,
                                        HANDLE Job = nullptr);

// While alive, ends the application's loop and every modal loop (message boxes, dialogs,
// ShowModal) by posting WM_QUIT once TimeoutMs has passed, and fails the test naming What.
// For waits inside Application->Run() or a modal loop, which have no deadline of their own.
class Watchdog {
 public:
  Watchdog(DWORD TimeoutMs, std::string What);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  bool Fired() const { return FFired; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR Id, DWORD);
  std::string FWhat;
  UINT_PTR FTimer = 0;
  bool FFired = false;
};

}  // namespace testing_support
