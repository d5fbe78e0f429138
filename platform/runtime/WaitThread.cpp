#include "platform/runtime/WaitThread.hpp"

#include <algorithm>
#include <condition_variable>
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

class TWaitThread {
 public:
  TWaitId Add(HANDLE Object, HWND Window, UINT Message, bool Once) {
    std::unique_lock lock(FMutex);
    if (!FThread) Start();
    // One slot of the system's wait is the thread's own wake-up event.
    if (FWaits.size() + 1 >= MAXIMUM_WAIT_OBJECTS) throw Exception(L"Cannot wait for a signal: too many waits");
    const TWaitId id = ++FLastId;
    FWaits.push_back({id, Object, Window, Message, Once});
    Changed(lock);
    return id;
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
      FThread.reset(::CreateThread(nullptr, 64 * 1024, &TWaitThread::Body, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!FThread) throw Exception(L"Cannot wait for a signal: " + SystemErrorMessage(GetLastError()));
  }

  // Wakes the thread and returns once it waits for the new list: a removed object may be
  // closed as soon as Remove returns.
  void Changed(std::unique_lock<std::mutex>& lock) {
    const unsigned long long change = ++FChange;
    ::SetEvent(FWake.get());
    FSeen.wait(lock, [&] { return FSeenChange >= change; });
  }

  static DWORD WINAPI Body(void* Self) {
    static_cast<TWaitThread*>(Self)->Run();
    return 0;
  }

  void Run() {
    std::vector<TWait> waits;
    std::vector<HANDLE> objects;
    for (;;) {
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
  TWaitId FLastId = 0;
  unsigned long long FChange = 0, FSeenChange = 0;
  UniqueKernelHandle FWake;
  UniqueKernelHandle FThread;
};

// Never destroyed: the thread may still wait while the process ends.
TWaitThread& WaitThread() {
  static TWaitThread* const thread = new TWaitThread;
  return *thread;
}

}  // namespace

TWaitId AddWait(HANDLE Object, HWND Window, UINT Message, bool Once) {
  return WaitThread().Add(Object, Window, Message, Once);
}

void RemoveWait(TWaitId Id) { WaitThread().Remove(Id); }

}  // namespace platform
