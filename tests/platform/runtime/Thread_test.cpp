/*
 * Runs worker threads against real window messages: work handed over to the main thread, escaping
 * exceptions, start, terminate request and self-deletion. Each test passes TWorker a callable that
 * becomes the thread's body, so the worker's side of the scenario stands inside the test.
 * Hand-overs run on the main thread, so after starting a worker the test keeps that thread in a
 * modal window, PumpUntil or WaitForThread until the worker is done. Results go into locals
 * captured by reference, which is why a worker on the stack is waited for before they are checked.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Application.hpp"
#include "platform/runtime/Thread.hpp"
#include "tests/support/Waits.hpp"

using namespace platform;
using namespace testing_support;

namespace {

// A worker whose body is a callable, for tests.
class TWorker : public TThread {
 public:
  explicit TWorker(std::function<void(TWorker&)> Body) : FBody(std::move(Body)) {}
  // Reports through a flag outside the object, since a worker that frees itself can no longer be
  // asked.
  ~TWorker() override {
    if (Destroyed) Destroyed->store(true);
  }
  // Not owned and may be null. Set it before Start and let the flag outlive the worker, because
  // the destructor writes through it.
  std::atomic<bool>* Destroyed = nullptr;

 protected:
  // The body receives the worker itself, so it can call Synchronize or GetTerminated on it.
  void Execute() override { FBody(*this); }

 private:
  std::function<void(TWorker&)> FBody;
};

// On a worker: the modal window, or null when it did not come (the main thread's watchdog
// then fails the test).
HWND WaitForWindow(const wchar_t* Caption) {
  // The predicate stores every lookup here, so after a timeout it is still null. #32770 is the
  // system's dialog class, shared by message boxes and by templates that name no class; the
  // caption tells the windows apart.
  HWND w = nullptr;
  (void)PollUntil([&] { return (w = FindWindowW(L"#32770", Caption)) != nullptr; }, "the modal window");
  return w;
}

// Ends the dialog on any command and returns the command's id as the result, so a posted IDOK
// makes ShowDialog return IDOK.
INT_PTR CALLBACK ClosingDialogProc(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM) {
  if (Msg == WM_INITDIALOG) return TRUE;
  if (Msg == WM_COMMAND) {
    EndDialog(Dialog, LOWORD(WParam));
    return TRUE;
  }
  return FALSE;
}

// The caption may have at most 52 characters: the 64 words hold the 18-byte header (9 words), two
// zero words, the caption and its terminator.
int ShowDialog(const wchar_t* Caption) {
  // An in-memory dialog template: header, no menu, the default class, then the caption.
  alignas(4) WORD buffer[64] = {};
  auto* t = reinterpret_cast<DLGTEMPLATE*>(buffer);
  t->style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  t->cx = 100;
  t->cy = 50;
  WORD* p = reinterpret_cast<WORD*>(t + 1);
  *p++ = 0;
  *p++ = 0;
  for (const wchar_t* c = Caption; *c; ++c) *p++ = *c;
  *p++ = 0;
  // A dialog that cannot be created returns -1, which the caller's comparison with IDOK reports.
  return static_cast<int>(DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t, nullptr, ClosingDialogProc, 0));
}

// The main thread sits in a loop that is not the application's, and a worker's hand-over
// still runs inside it, on the main thread; the callable then closes the modal window.
TEST(Synchronize, RunsOnTheMainThreadInsideModalLoops) {
  InitSynchronize();
  struct Case {
    const wchar_t* caption;
    std::function<int(const wchar_t*)> show;
  };
  const Case cases[] = {
      {L"Hand-over in a message box", [](const wchar_t* c) { return MessageBoxW(nullptr, L"waiting", c, MB_OK); }},
      {L"Hand-over in a dialog", ShowDialog},
  };
  for (const Case& c : cases) {
    DWORD ranOn = 0;
    bool windowUp = false;
    TWorker worker([&](TWorker& self) {
      HWND box = WaitForWindow(c.caption);
      // box is captured by reference, which relies on Synchronize returning only after the
      // callable has run.
      self.Synchronize([&] {
        ranOn = GetCurrentThreadId();
        windowUp = IsWindowVisible(box) != FALSE;
        // Posted rather than sent, so the modal loop handles the command after the hand-over has
        // returned. Both windows take IDOK as their answer.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
      });
    });
    worker.Start();
    {
      // show blocks the main thread until the window closes, so no polling loop could time out
      // here; the watchdog limits the wait instead.
      Watchdog guard(kWaitMs, "the hand-over that closes the modal window");
      EXPECT_EQ(c.show(c.caption), IDOK) << c.caption;
    }
    ASSERT_TRUE(WaitForThread(worker, "the worker's end"));
    EXPECT_EQ(ranOn, GetCurrentThreadId()) << c.caption;
    EXPECT_TRUE(windowUp) << c.caption;
    EXPECT_FALSE(worker.GetFatalException()) << c.caption;
  }
}

TEST(Synchronize, HandOversArriveInOrderThroughTheApplicationLoop) {
  std::vector<int> values;
  std::vector<DWORD> threads;
  bool ended = false;
  TWorker worker([&](TWorker& self) {
    for (int i = 1; i <= 20; ++i) {
      self.Synchronize([&, i] {
        values.push_back(i);
        threads.push_back(GetCurrentThreadId());
      });
      Sleep(5);
    }
  });
  // Attached before Start, or a quick worker could end with no handler in place.
  worker.OnTerminate = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &worker);
    ended = true;
  };
  worker.Start();
  ASSERT_TRUE(PumpUntil([&] { return ended; }, "the worker's OnTerminate"));
  ASSERT_TRUE(WaitForThread(worker, "the worker's end"));
  std::vector<int> expected;
  for (int i = 1; i <= 20; ++i) expected.push_back(i);
  EXPECT_EQ(values, expected);
  EXPECT_EQ(threads, std::vector<DWORD>(20, GetCurrentThreadId()));
}

TEST(Thread, ExceptionsEndTheWorkerAndStayInIt) {
  struct Case {
    const char* name;
    std::function<void(TWorker&)> body;
    int stepsExpected;
  };
  int steps = 0;
  const Case cases[] = {
      {"from a hand-over", [&](TWorker& w) {
         // The exception travels back through Synchronize into the body and ends it there, so the
         // second hand-over never runs: steps is 1, not 2.
         w.Synchronize([&] { ++steps; throw std::runtime_error("in callable"); });
         w.Synchronize([&] { ++steps; });
       }, 1},
      {"from the body", [&](TWorker&) { throw std::runtime_error("in body"); }, 0},
  };
  for (const Case& c : cases) {
    // Both cases share the counter through their captures.
    steps = 0;
    TWorker worker(c.body);
    worker.Start();
    ASSERT_TRUE(WaitForThread(worker, c.name));
    EXPECT_TRUE(worker.GetFinished()) << c.name;
    EXPECT_EQ(steps, c.stepsExpected) << c.name;
    ASSERT_TRUE(worker.GetFatalException()) << c.name;
    EXPECT_THROW(std::rethrow_exception(worker.GetFatalException()), std::runtime_error) << c.name;
  }
}

TEST(Thread, StartsOnlyWhenAskedAndEndsOnRequest) {
  std::atomic<bool> running{false};
  TWorker worker([&](TWorker& self) {
    running = true;
    (void)PollUntil([&] { return self.GetTerminated(); }, "the terminate request");
  });
  EXPECT_FALSE(worker.GetStarted());
  worker.Start();
  // The body stays in its poll until Terminate, so this second call meets a worker that cannot
  // have finished yet.
  EXPECT_THROW(worker.Start(), Exception);
  ASSERT_TRUE(PollUntil([&] { return running.load(); }, "the worker's start"));
  EXPECT_FALSE(worker.GetFinished());
  worker.Terminate();
  ASSERT_TRUE(WaitForThread(worker, "the end after the terminate request"));
  EXPECT_TRUE(worker.GetFinished());
}

TEST(Thread, FreesItselfWhenAsked) {
  std::atomic<bool> destroyed{false};
  // Nothing may touch the pointer after Start, because the worker can delete itself at any moment;
  // the flag and the free request are therefore set first.
  auto* worker = new TWorker([](TWorker& self) { self.Synchronize([] {}); });
  worker->Destroyed = &destroyed;
  worker->SetFreeOnTerminate(true);
  worker->Start();
  // The hand-over needs the main thread; then the worker frees itself.
  EXPECT_TRUE(PumpUntil([&] { return destroyed.load(); }, "the worker freeing itself"));
}

}  // namespace
