#include "platform/runtime/HandleWait.hpp"

#include "platform/core/Errors.hpp"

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
  const ULONG flags = WT_EXECUTEINWAITTHREAD | (Repeat == TRepeat::Once ? WT_EXECUTEONLYONCE : 0);
  if (!RegisterWaitForSingleObject(&FWait, Object, &THandleWait::Signalled, FWindow.GetHandle(), INFINITE, flags)) {
    FWait = nullptr;
    throw Exception(L"Cannot wait for a signal: " + SystemErrorMessage(GetLastError()));
  }
}

THandleWait::~THandleWait() {
  // Returns once no callback runs any more; a message it posted finds no window.
  if (FWait) UnregisterWaitEx(FWait, INVALID_HANDLE_VALUE);
}

void CALLBACK THandleWait::Signalled(void* Context, BOOLEAN) {
  PostMessageW(static_cast<HWND>(Context), kSignalled, 0, 0);
}

}  // namespace platform
