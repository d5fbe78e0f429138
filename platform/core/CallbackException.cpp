/*
 * Hands an exception stopped at a system boundary to one process-wide handler, or writes its
 * description to the debugger output while none is set.
 */
#include "platform/core/CallbackException.hpp"

#include <windows.h>

#include <atomic>

#include "platform/core/Errors.hpp"

namespace platform {

namespace {
std::atomic<TCallbackExceptionHandler> Handler{nullptr};
}

void SetCallbackExceptionHandler(TCallbackExceptionHandler Value) { Handler = Value; }

void HandleCallbackException() noexcept {
  try {
    // Loaded once, so the test and the call use the same pointer even if another thread replaces
    // it in between.
    if (const TCallbackExceptionHandler handler = Handler.load()) handler();
    else ReportUnhandledException(std::current_exception());
  } catch (...) {
  }
}

std::wstring DescribeUnhandledException(const std::exception_ptr& E) {
  std::wstring text = L"Unhandled exception";
  try {
    if (E) std::rethrow_exception(E);
  } catch (const Exception& x) {
    // Must precede the std::exception clause, which would also catch this type.
    text += L": " + x.Message();
  } catch (const std::exception& x) {
    text += L": " + FromUtf8(x.what());
  } catch (...) {
  }
  return text;
}

void ReportUnhandledException(const std::exception_ptr& E) noexcept {
  try {
    OutputDebugStringW((DescribeUnhandledException(E) + L"\n").c_str());
  } catch (...) {
  }
}

}  // namespace platform
