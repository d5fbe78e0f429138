#include "platform/runtime/BackgroundThread.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"

namespace platform {

namespace {

struct TWait {
  TWaitId Id;
  HANDLE Object;
  HWND Window;
  UINT Message;
  bool Once;
};

class TBackgroundThread {
 public:
  TWaitId Add(HANDLE Object, HWND Window, UINT Message, bool Once) {
    std::lock_guard lock(FMutex);
    if (!FThread) Start();
    // One slot of the system's wait is the thread's own wake-up event.
    if (FWaits.size() + 1 >= MAXIMUM_WAIT_OBJECTS) throw Exception(L"Cannot wait for a signal: too many waits");
    const TWaitId id = ++FLastId;
    FWaits.push_back({id, Object, Window, Message, Once});
    // Not waited for: a job that runs (the start's warm-up) would hold the main thread up.
    ::SetEvent(FWake.get());
    return id;
  }

  void Run(std::function<void()> Job) {
    std::lock_guard lock(FMutex);
    if (!FThread) Start();
    FJobs.push_back(std::move(Job));
    ::SetEvent(FWake.get());
  }

  void Remove(TWaitId Id) {
    std::unique_lock lock(FMutex);
    const auto found = std::find_if(FWaits.begin(), FWaits.end(), [Id](const TWait& w) { return w.Id == Id; });
    if (found == FWaits.end()) return;
    FWaits.erase(found);
    Changed(lock);
  }

 private:
  void Start() {
    FWake.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (FWake)
      FThread.reset(::CreateThread(nullptr, 64 * 1024, &TBackgroundThread::Body, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!FThread) throw Exception(L"Cannot wait for a signal: " + SystemErrorMessage(GetLastError()));
  }

  // Wakes the thread and returns once it waits for the new list: a removed object may be
  // closed as soon as Remove returns.
  void Changed(std::unique_lock<std::mutex>& lock) {
    const unsigned long long change = ++FChange;
    ::SetEvent(FWake.get());
    FSeen.wait(lock, [&] { return FSeenChange >= change || FStopped; });
  }

  // No exception leaves the thread: one that ends the loop leaves the waits unserved, and
  // Remove no longer waits for a thread that is gone.
  static DWORD WINAPI Body(void* Self) {
    auto* self = static_cast<TBackgroundThread*>(Self);
    try {
      self->Loop();
    } catch (...) {
      std::lock_guard lock(self->FMutex);
      self->FStopped = true;
      self->FSeen.notify_all();
    }
    return 0;
  }

  void Loop() {
    // Room for every wait the system allows, made once: the copies below never allocate.
    std::vector<TWait> waits;
    std::vector<HANDLE> objects;
    waits.reserve(MAXIMUM_WAIT_OBJECTS);
    objects.reserve(MAXIMUM_WAIT_OBJECTS);
    for (;;) {
      RunJobs();
      {
        std::lock_guard lock(FMutex);
        waits = FWaits;
        FSeenChange = FChange;
      }
      FSeen.notify_all();
      objects.assign(1, FWake.get());
      for (const TWait& w : waits) objects.push_back(w.Object);
      const DWORD result = ::WaitForMultipleObjects(static_cast<DWORD>(objects.size()), objects.data(), FALSE, INFINITE);
      if (result == WAIT_OBJECT_0) continue;
      std::lock_guard lock(FMutex);
      if (result > WAIT_OBJECT_0 && result < WAIT_OBJECT_0 + objects.size()) {
        Signalled(waits[result - WAIT_OBJECT_0 - 1].Id);
      } else if (result == WAIT_FAILED) {
        // An object closed while it was waited for: dropped, or it would fail every wait.
        std::erase_if(FWaits, [](const TWait& w) { return ::WaitForSingleObject(w.Object, 0) == WAIT_FAILED; });
      }
    }
  }

  void RunJobs() {
    for (;;) {
      std::function<void()> job;
      {
        std::lock_guard lock(FMutex);
        if (FJobs.empty()) return;
        job = std::move(FJobs.front());
        FJobs.pop_front();
      }
      try {
        job();
      } catch (...) {
        // No exception leaves a thread body; a job reports its own failures.
      }
    }
  }

  // Under the lock, so that nothing is posted for a wait once Remove has returned.
  void Signalled(TWaitId Id) {
    const auto found = std::find_if(FWaits.begin(), FWaits.end(), [Id](const TWait& w) { return w.Id == Id; });
    if (found == FWaits.end()) return;
    ::PostMessageW(found->Window, found->Message, 0, 0);
    if (found->Once) FWaits.erase(found);
  }

  std::mutex FMutex;
  std::condition_variable FSeen;
  std::vector<TWait> FWaits;
  std::deque<std::function<void()>> FJobs;
  TWaitId FLastId = 0;
  unsigned long long FChange = 0, FSeenChange = 0;
  bool FStopped = false;  // the loop ended on an exception
  UniqueKernelHandle FWake;
  UniqueKernelHandle FThread;
};

// Never destroyed: the thread may still wait while the process ends.
TBackgroundThread& BackgroundThread() {
  static TBackgroundThread* const thread = new TBackgroundThread;
  return *thread;
}

}  // namespace

TWaitId AddWait(HANDLE Object, HWND Window, UINT Message, bool Once) {
  return BackgroundThread().Add(Object, Window, Message, Once);
}

void RemoveWait(TWaitId Id) { BackgroundThread().Remove(Id); }

void RunInBackground(std::function<void()> Job) { BackgroundThread().Run(std::move(Job)); }

}  // namespace platform
