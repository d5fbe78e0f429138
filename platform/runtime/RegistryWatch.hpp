#pragma once
// Raises OnChange on the creating (main) thread after the values of a registry key changed,
// without polling: the system signals an event that a THandleWait delivers through whatever
// message loop runs. A key that does not exist yet is waited for through its nearest existing
// parent. Create it on the main thread, which must live as long as the watch.
//
//   TRegistryWatch watch(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\DWM", [this] { Reread(); });
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Handle.hpp"
#include "platform/runtime/HandleWait.hpp"

namespace platform {

class TRegistryWatch {
 public:
  TRegistryWatch(HKEY Root, std::wstring Path, std::function<void()> OnChange);
  ~TRegistryWatch();
  TRegistryWatch(const TRegistryWatch&) = delete;
  TRegistryWatch& operator=(const TRegistryWatch&) = delete;

  // Raises OnChange soon, the way a change does (not before this returns).
  void Recheck();
  // Whether the key itself is watched (false while only a parent exists, or on failure).
  bool GetWatchingKey() const { return FWatchingKey; }

 private:
  // Again: whether a key that refuses the notification is looked for once more.
  void Arm(bool Again = true);

  HKEY FRoot;
  std::wstring FPath;
  std::function<void()> FOnChange;
  UniqueKernelHandle FEvent;
  UniqueKey FKey;
  bool FWatchingKey = false;
  std::unique_ptr<THandleWait> FWait;
};

}  // namespace platform
