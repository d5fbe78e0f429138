#include "platform/runtime/Thread.hpp"

#include <condition_variable>
#include <deque>
#include <memory>

#include "platform/core/Errors.hpp"
#include "platform/runtime/UtilityWindow.hpp"

namespace platform {

namespace {
// The thread that initialises the program's statics is its main thread.
const DWORD kMainThreadID = GetCurrentThreadId();

const UINT WM_SYNCHRONIZE = WM_APP + 0x51;

struct TSyncRequest {
  const std::function<void()>* Method;
  std::exception_ptr Error;
  bool Done = false;
};

struct TSyncHub {
  std::mutex Mutex;
  std::condition_variable Finished;
  std::deque<TSyncRequest*> Queue;
  // Wakes a main thread that waits in WaitFor instead of a message loop; set only then,
  // since every event costs a round trip to the Wine server.
  UniqueKernelHandle Wake{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  std::atomic<int> MainWaiting{0};
  std::unique_ptr<TUtilityWindow> Window;
  std::atomic<HWND> WindowHandle{nullptr};
};

// Never freed: runners may still hand values over while the program's statics go, and
// ExitProcess ends them only after that.
TSyncHub& Hub() {
  static TSyncHub& hub = *new TSyncHub;
  return hub;
}
}  // namespace

DWORD MainThreadID() { return kMainThreadID; }

void InitSynchronize() {
  TSyncHub& hub = Hub();
  if (GetCurrentThreadId() != kMainThreadID || hub.Window) return;
  hub.Window = std::make_unique<TUtilityWindow>([](UINT Msg, WPARAM, LPARAM) {
    if (Msg != WM_SYNCHRONIZE) return false;
    CheckSynchronize();
    return true;
  });
  hub.WindowHandle = hub.Window->GetHandle();
}

bool CheckSynchronize() {
  TSyncHub& hub = Hub();
  std::deque<TSyncRequest*> work;
  {
    std::lock_guard lock(hub.Mutex);
    work.swap(hub.Queue);
  }
  for (TSyncRequest* r : work) {
    try {
      (*r->Method)();
    } catch (...) {
      r->Error = std::current_exception();
    }
    std::lock_guard lock(hub.Mutex);
    r->Done = true;
  }
  if (!work.empty()) hub.Finished.notify_all();
  return !work.empty();
}

void TThread::Synchronize(TThread*, const std::function<void()>& Method) {
  if (GetCurrentThreadId() == kMainThreadID) {
    Method();
    return;
  }
  TSyncHub& hub = Hub();
  TSyncRequest request{&Method, nullptr, false};
  {
    std::lock_guard lock(hub.Mutex);
    hub.Queue.push_back(&request);
  }
  if (hub.MainWaiting.load()) SetEvent(hub.Wake.get());
  // A posted message reaches the window from every loop: ours, a modal one, a message box's.
  if (HWND w = hub.WindowHandle.load()) PostMessageW(w, WM_SYNCHRONIZE, 0, 0);
  {
    std::unique_lock lock(hub.Mutex);
    hub.Finished.wait(lock, [&] { return request.Done; });
  }
  if (request.Error) std::rethrow_exception(request.Error);
}

TThread::TThread() : FFinishedEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (!FFinishedEvent) throw Exception(L"Cannot create a thread event: " + SystemErrorMessage(GetLastError()));
}

TThread::~TThread() {
  if (FThread.joinable()) {
    if (FThread.get_id() == std::this_thread::get_id()) {
      FThread.detach();
    } else {
      Terminate();
      WaitFor();
      FThread.join();
    }
  }
}

void TThread::Start() {
  if (FStarted.exchange(true)) throw Exception(L"Thread already started");
  InitSynchronize();
  std::lock_guard lock(FStartLock);
  FThread = std::thread([this] { Run(); });
}

void TThread::Terminate() {
  FTerminated = true;
  TerminatedSet();
}

unsigned TThread::WaitFor() {
  if (!FStarted) return FReturnValue;
  if (GetCurrentThreadId() == kMainThreadID) {
    TSyncHub& hub = Hub();
    const HANDLE handles[] = {FFinishedEvent.get(), hub.Wake.get()};
    ++hub.MainWaiting;
    // Hand-overs queued before MainWaiting was seen run here; later ones set Wake.
    do {
      CheckSynchronize();
    } while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1);
    --hub.MainWaiting;
  } else {
    WaitForSingleObject(FFinishedEvent.get(), INFINITE);
  }
  return FReturnValue;
}

void TThread::Run() {
  try {
    Execute();
  } catch (...) {
    FFatalException = std::current_exception();
  }
  try {
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
  } catch (...) {
    if (!FFatalException) FFatalException = std::current_exception();
  }
  // Read before the event: once it is set the owner may free this object.
  const bool freeSelf = FFreeOnTerminate;
  FFinished = true;
  SetEvent(FFinishedEvent.get());
  if (freeSelf) {
    { std::lock_guard started(FStartLock); }  // Start has stored FThread
    FThread.detach();
    delete this;
  }
}

}  // namespace platform
