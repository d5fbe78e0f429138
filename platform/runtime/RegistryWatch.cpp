#include "platform/runtime/RegistryWatch.hpp"

#include "platform/core/Errors.hpp"

namespace platform {

TRegistryWatch::TRegistryWatch(HKEY Root, std::wstring Path, std::function<void()> OnChange)
    : FRoot(Root),
      FPath(std::move(Path)),
      FOnChange(std::move(OnChange)),
      FEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  if (!FEvent) throw Exception(L"Cannot create the event of a registry watch: " + SystemErrorMessage(GetLastError()));
  Arm();
  // The event is reset automatically: one wait serves every change for the watch's lifetime.
  FWait = std::make_unique<THandleWait>(
      FEvent.get(),
      [this] {
        // Armed again before the handler reads anything, so that no later change is missed.
        Arm();
        if (FOnChange) FOnChange();
      },
      THandleWait::TRepeat::EverySignal);
}

TRegistryWatch::~TRegistryWatch() = default;

void TRegistryWatch::Arm(bool Again) {
  // The key itself once it exists, else the nearest parent that does, with its subtree. A
  // handle is kept while it serves: closing one would signal its pending notification.
  if (!FWatchingKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(FRoot, FPath.c_str(), 0, KEY_NOTIFY, &key) == ERROR_SUCCESS) {
      FKey.reset(key);
      FWatchingKey = true;
    }
    for (std::wstring path = FPath; !FKey;) {
      if (path.empty()) return;  // not even the root: nothing to watch
      const std::size_t slash = path.find_last_of(L'\\');
      path = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
      if (RegOpenKeyExW(FRoot, path.c_str(), 0, KEY_NOTIFY, &key) == ERROR_SUCCESS) FKey.reset(key);
    }
  }
  const DWORD filter = FWatchingKey ? REG_NOTIFY_CHANGE_LAST_SET : REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET;
  if (RegNotifyChangeKeyValue(FKey.get(), !FWatchingKey, filter, FEvent.get(), TRUE) != ERROR_SUCCESS && FWatchingKey &&
      Again) {
    // The key was deleted: wait for it through its parent again. Once only: a key that still
    // opens but keeps refusing would otherwise be opened and refused without end.
    FKey.reset();
    FWatchingKey = false;
    Arm(false);
  }
}

void TRegistryWatch::Recheck() { SetEvent(FEvent.get()); }

}  // namespace platform
