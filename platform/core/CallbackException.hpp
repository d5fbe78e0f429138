#pragma once
// No exception may cross the system's code: window procedures, timers, enumerations and
// hand-overs catch at their boundary.
//
// HandleCallbackException, called in a catch block there, gives the exception being handled
// to the handler the application installs (its HandleException, and so OnException); before
// there is one it goes to the debugger output.
//
// An enumeration's callback keeps its exception instead, stops the enumeration, and the
// caller raises it once the system has returned:
//
//   TCallbackGuard guard;
//   std::pair<std::vector<RECT>*, TCallbackGuard*> context{&list, &guard};
//   EnumDisplayMonitors(nullptr, nullptr, [](HMONITOR, HDC, LPRECT r, LPARAM data) -> BOOL {
//     auto* c = reinterpret_cast<decltype(context)*>(data);
//     return c->second->Run([&] { c->first->push_back(*r); });
//   }, reinterpret_cast<LPARAM>(&context));
//   guard.Rethrow();
#include <exception>
#include <string>
#include <utility>

namespace platform {

using TCallbackExceptionHandler = void (*)();
void SetCallbackExceptionHandler(TCallbackExceptionHandler Handler);
void HandleCallbackException() noexcept;

class TCallbackGuard {
 public:
  // Runs Body; true to go on. An exception is kept, and false stops the enumeration.
  template <typename F>
  bool Run(F&& Body) noexcept {
    try {
      std::forward<F>(Body)();
      return true;
    } catch (...) {
      FError = std::current_exception();
      return false;
    }
  }
  // Raises the kept exception, if any.
  void Rethrow() const {
    if (FError) std::rethrow_exception(FError);
  }

 private:
  std::exception_ptr FError;
};

// "Unhandled exception", followed by the exception's message when it has one.
std::wstring DescribeUnhandledException(const std::exception_ptr& E);
// Writes DescribeUnhandledException(E) as one line to the debugger output.
void ReportUnhandledException(const std::exception_ptr& E) noexcept;

}  // namespace platform
