#pragma once
// Exceptions caught at a callback boundary (a window procedure, a timer, a hand-over): no
// exception may cross into the system, so the boundary catches it and hands it on here.
//
//   } catch (...) {
//     HandleCallbackException();   // inside the catch: the current exception is the one caught
//   }
//
// The application installs the receiver (its HandleException, which gives the exception to
// OnException); until then, the exception's text goes to the debugger output.
#include <exception>
#include <string>

namespace platform {

using TCallbackExceptionHandler = void (*)();

// Handler runs inside the catch block of the boundary; null restores the debugger output.
void SetCallbackExceptionHandler(TCallbackExceptionHandler Handler) noexcept;
// For catch (...) at a callback boundary: hands the current exception to the receiver.
void HandleCallbackException() noexcept;

// "Unhandled exception", followed by the exception's message when it has one.
std::wstring DescribeUnhandledException(const std::exception_ptr& E);
// Writes DescribeUnhandledException(E) as one line to the debugger output.
void ReportUnhandledException(const std::exception_ptr& E) noexcept;

}  // namespace platform
