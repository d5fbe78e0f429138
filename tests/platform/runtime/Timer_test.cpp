/*
 * Checks timers and the application's message loop together. The tests with ticks enter
 * Application->Run on the main thread, and the timer's own event calls Application->Terminate to
 * get out again, so a timer that never ticks would block; a Watchdog limits that wait. The
 * remaining tests need no running loop: one reads and writes a timer as form text, the other
 * drains the queue once with ProcessMessages.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/ui/Application.hpp"
#include "platform/runtime/Thread.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/streaming/Streaming.hpp"
#include "tests/support/Waits.hpp"

using namespace platform;
using testing_support::Watchdog;

namespace {

TEST(Timer, TicksOnTheMainThreadOnlyWhileEnabled) {
  TComponent owner(nullptr);
  auto* ticking = new TTimer(&owner);
  auto* idle = new TTimer(&owner);
  ticking->SetInterval(10);
  // The same interval as the ticking timer, so it would have fired during the five ticks if
  // disabling had no effect.
  idle->SetInterval(10);
  idle->SetEnabled(false);
  std::vector<DWORD> threads;
  int idleTicks = 0;
  idle->OnTimer = [&](TObject*) { ++idleTicks; };
  ticking->OnTimer = [&](TObject* Sender) {
    EXPECT_EQ(Sender, ticking);
    threads.push_back(GetCurrentThreadId());
    // Disabling at the fifth tick keeps the vector at exactly five entries, even if the loop
    // handles more messages before Run returns.
    if (threads.size() == 5) {
      ticking->SetEnabled(false);
      Application->Terminate();
    }
  };
  Watchdog guard(testing_support::kWaitMs, "five ticks");
  Application->Run();
  EXPECT_EQ(threads, std::vector<DWORD>(5, MainThreadID()));
  EXPECT_EQ(idleTicks, 0);
}

TEST(Timer, MayFreeItselfInItsEvent) {
  TComponent owner(nullptr);
  auto* timer = new TTimer(&owner);
  timer->SetInterval(10);
  timer->OnTimer = [&](TObject*) {
    // The running closure is stored in the timer being deleted, so nothing after this statement
    // may read a capture; Application is not one.
    delete timer;
    Application->Terminate();
  };
  Watchdog guard(testing_support::kWaitMs, "the timer's own end");
  Application->Run();
  // The deleted timer has left its owner's list, so the owner will not delete it a second time.
  EXPECT_EQ(owner.GetComponentCount(), 0);
}

// A form description stores what differs from the defaults (enabled, 1000 ms) and reads it back.
TEST(Timer, KeepsItsPublishedPropertiesInAFormDescription) {
  const std::wstring text = L"object Timer1: TTimer\r\n  Enabled = False\r\n  Interval = 250\r\nend\r\n";
  TComponent owner(nullptr);
  auto* timer = new TTimer(&owner);
  ReadComponentText(text, timer);
  EXPECT_EQ(timer->GetName(), L"Timer1");
  EXPECT_FALSE(timer->GetEnabled());
  EXPECT_EQ(timer->GetInterval(), 250u);
  EXPECT_EQ(WriteComponentText(*timer), text);
}

TEST(Application, ProcessMessagesDispatchesWhatIsQueuedAndReturns) {
  int ran = 0;
  // The pre-increment is never zero, so WM_APP counts and returns true, while other messages
  // return false without touching the count.
  TUtilityWindow window([&](UINT Msg, WPARAM, LPARAM) { return Msg == WM_APP && ++ran; });
  for (int i = 0; i < 3; ++i) PostMessageW(window.GetHandle(), WM_APP, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(ran, 3);
}

TEST(Application, ExceptionsAtCallbackBoundariesReachOnException) {
  std::vector<std::string> caught;
  // Kept so that the handler in place before can be put back once Run returns; the replacement
  // refers to locals of this test.
  const auto failOnException = Application->OnException;
  Application->OnException = [&](TObject*, std::exception_ptr E) {
    try {
      std::rethrow_exception(E);
    } catch (const std::exception& e) {
      caught.push_back(e.what());
    }
  };
  TComponent owner(nullptr);
  auto* timer = new TTimer(&owner);
  timer->SetInterval(10);
  timer->OnTimer = [&](TObject*) {
    // Both calls must come before the throw, since nothing after it runs: the first prevents a
    // second entry in caught, the second lets Run return.
    timer->SetEnabled(false);
    Application->Terminate();
    throw std::runtime_error("tick failed");
  };
  Watchdog guard(testing_support::kWaitMs, "the failing tick");
  Application->Run();
  Application->OnException = failOnException;
  EXPECT_EQ(caught, std::vector<std::string>{"tick failed"});
}

}  // namespace
