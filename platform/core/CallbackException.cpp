#include "platform/core/CallbackException.hpp"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/core/Errors.hpp"

namespace platform {

namespace {
std::atomic<TCallbackExceptionHandler> Handler{nullptr};
}

void SetCallbackExceptionHandler(TCallbackExceptionHandler Value) { Handler = Value; }

void HandleCallbackException() noexcept {
  try {
    if (TCallbackExceptionHandler handler = Handler.load()) {
      handler();
      return;
    }
    std::wstring text = L"Unhandled exception";
    try {
      throw;
    } catch (const std::exception& x) {
      text += L": " + FromUtf8(x.what());
    } catch (...) {
    }
    OutputDebugStringW((text + L"\n").c_str());
  } catch (...) {
  }
}

}  // namespace platform
