#include "platform/runtime/HandleWait.hpp"

namespace platform {

namespace {
const UINT kSignalled = WM_APP + 1;
}

THandleWait::THandleWait(HANDLE Object, std::function<void()> OnSignal, TRepeat Repeat)
    : FOnSignal(std::move(OnSignal)), FWindow([this](UINT Msg, WPARAM, LPARAM) {
        if (Msg != kSignalled) return false;
        if (FOnSignal) FOnSignal();
        return true;
      }) {
  FWait = AddWait(Object, FWindow.GetHandle(), kSignalled, Repeat == TRepeat::Once);
}

// A message posted before the wait was removed finds no window.
THandleWait::~THandleWait() { RemoveWait(FWait); }

}  // namespace platform
