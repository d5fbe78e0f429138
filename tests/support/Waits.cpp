/*
 * Waits for a condition by testing it, comparing the tick count with a fixed end and sleeping for
 * a short slice. PumpFor and WaitForThread build on PumpUntil, which runs messages between tests,
 * while PollUntil and WaitForProcess leave messages alone. Watchdog works inside another loop
 * instead: its timer callback finds the object through a shared map without a lock, so it must be
 * made and destroyed on the thread whose loop it is to end.
 */
#include "tests/support/Waits.hpp"

#include <cstdio>
#include <map>

#include "platform/ui/Application.hpp"

namespace testing_support {

namespace {
testing::AssertionResult TimedOut(const std::string& What, DWORD TimeoutMs) {
  return testing::AssertionFailure() << "timed out after " << TimeoutMs << " ms waiting for " << What;
}

// Maps timer ids to live watchdogs, because the timer callback gets an id and no pointer to its
// object.
std::map<UINT_PTR, Watchdog*>& Watchdogs() {
  static std::map<UINT_PTR, Watchdog*> list;
  return list;
}
}  // namespace

testing::AssertionResult PumpUntil(const std::function<bool()>& Done, const std::string& What, DWORD TimeoutMs) {
  const ULONGLONG end = GetTickCount64() + TimeoutMs;
  for (;;) {
    platform::Application->ProcessMessages();
    if (Done()) return testing::AssertionSuccess();
    const ULONGLONG now = GetTickCount64();
    // Tested after Done, so a condition met during the last slice still succeeds; past this line
    // end - now is at least 1.
    if (now >= end) return TimedOut(What, TimeoutMs);
    // Wakes for any message; the short slice also sees conditions that other threads change.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 20)), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

void PumpFor(DWORD Ms) { (void)PumpUntil([] { return false; }, "", Ms); }

testing::AssertionResult PollUntil(const std::function<bool()>& Condition, const std::string& What, DWORD TimeoutMs) {
  const ULONGLONG end = GetTickCount64() + TimeoutMs;
  for (;;) {
    if (Condition()) return testing::AssertionSuccess();
    if (GetTickCount64() >= end) return TimedOut(What, TimeoutMs);
    Sleep(5);
  }
}

testing::AssertionResult WaitForThread(platform::TThread& Thread, const std::string& What, DWORD TimeoutMs) {
  if (!Thread.GetStarted()) return testing::AssertionSuccess();
  testing::AssertionResult ended = PumpUntil([&] { return Thread.GetFinished(); }, What, TimeoutMs);
  if (!ended) {
    std::fprintf(stderr, "%s\nThe thread's owner cannot be freed while it runs: the test program ends here.\n",
                 ended.message());
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 1);
  }
  Thread.WaitFor();  // returns at once: Execute has ended
  return ended;
}

testing::AssertionResult WaitForProcess(HANDLE Process, const std::string& What, DWORD TimeoutMs, HANDLE Job) {
  if (WaitForSingleObject(Process, TimeoutMs) == WAIT_OBJECT_0) return testing::AssertionSuccess();
  // The job goes first, so that children of Process end with it; 124 becomes the exit code of what
  // is killed here.
  if (Job) TerminateJobObject(Job, 124);
  TerminateProcess(Process, 124);
  WaitForSingleObject(Process, 5000);
  return TimedOut(What, TimeoutMs) << " (killed)";
}

Watchdog::Watchdog(DWORD TimeoutMs, std::string What) : FWhat(std::move(What)) {
  FTimer = SetTimer(nullptr, 0, TimeoutMs, &Watchdog::OnTimer);
  if (FTimer) Watchdogs()[FTimer] = this;
}

Watchdog::~Watchdog() {
  if (!FTimer) return;
  KillTimer(nullptr, FTimer);
  Watchdogs().erase(FTimer);
}

void CALLBACK Watchdog::OnTimer(HWND, UINT, UINT_PTR Id, DWORD) {
  // A timer from SetTimer repeats until it is killed, so this makes the deadline fire once.
  KillTimer(nullptr, Id);
  auto it = Watchdogs().find(Id);
  if (it == Watchdogs().end()) return;
  Watchdog* self = it->second;
  Watchdogs().erase(it);
  // The zero tells the destructor that the timer and its map entry are already gone.
  self->FTimer = 0;
  self->FFired = true;
  ADD_FAILURE() << "deadline passed waiting for " << self->FWhat;
  PostQuitMessage(124);
}

}  // namespace testing_support
