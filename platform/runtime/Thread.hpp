#pragma once
// The thread class and the blocking hand-over of a callable to the main thread.
//
//   class TCounter : public TThread {
//    protected:
//     void Execute() override {
//       for (int i = 0; i < 20 && !GetTerminated(); ++i) {
//         Synchronize([&] { label->SetCaption(std::to_wstring(i)); });  // runs on the main thread
//         Sleep(5);
//       }
//     }
//   };
//   auto* t = new TCounter;        // always created suspended
//   t->SetFreeOnTerminate(true);   // frees itself when Execute has ended; do not touch it after Start
//   t->Start();
//
// Synchronize blocks the worker until the main thread has run the callable. The main thread
// runs it from any message loop (its own, a modal one, a message box's) or while it waits
// in WaitFor; it never waits for a worker otherwise, or both stop. An exception from the
// callable is raised again in the worker; one that leaves Execute ends the thread and is kept
// in GetFatalException(), never escaping the thread.
//
// A derived class whose fields Execute uses calls Terminate() and WaitFor() in its own
// destructor (the base destructor does too, but only after the derived fields are gone).
#include <windows.h>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/core/Handle.hpp"
#include "platform/core/Object.hpp"

namespace platform {

// The thread that runs messages, timers and every hand-over.
DWORD MainThreadID();

class TThread : public TObject {
 public:
  TThread();
  ~TThread() override;

  void Start();
  // Asks Execute to end: it looks at GetTerminated() and returns.
  void Terminate();
  // Waits for Execute to end (running hand-overs meanwhile on the main thread); returns the
  // return value. Not for a thread that frees itself.
  unsigned WaitFor();

  bool GetTerminated() const { return FTerminated; }
  bool GetStarted() const { return FStarted; }
  bool GetFinished() const { return FFinished; }
  bool GetFreeOnTerminate() const { return FFreeOnTerminate; }
  void SetFreeOnTerminate(bool Value) { FFreeOnTerminate = Value; }
  unsigned GetReturnValue() const { return FReturnValue; }
  std::exception_ptr GetFatalException() const { return FFatalException; }

  // Raised on the main thread after Execute has ended.
  TNotifyEvent OnTerminate;

  void Synchronize(const std::function<void()>& Method) { Synchronize(this, Method); }
  // Runs Method on the main thread and waits for it; on the main thread it just runs it.
  static void Synchronize(TThread* AThread, const std::function<void()>& Method);

 protected:
  virtual void Execute() = 0;
  virtual void TerminatedSet() {}
  void SetReturnValue(unsigned Value) { FReturnValue = Value; }

 private:
  void Run();

  std::mutex FStartLock;
  std::thread FThread;
  UniqueKernelHandle FFinishedEvent;
  std::atomic<bool> FStarted{false}, FTerminated{false}, FFinished{false}, FFreeOnTerminate{false};
  unsigned FReturnValue = 0;
  std::exception_ptr FFatalException;
};

// Runs the hand-overs waiting for the main thread; true when there were any. Message loops
// call it; call it only on the main thread.
bool CheckSynchronize();
// Makes the main thread's wake-up window; any loop then runs hand-overs. Main thread only;
// TThread::Start, TTimer and TApplication call it.
void InitSynchronize();

}  // namespace platform
