// What the standard library calls when the program cannot go on: std::terminate's handler (an
// exception escaped) and the failed-precondition report of the library's checks. Both name
// what happened on standard error and the debugger output and abort. They take the place of
// the compiler library's own, which carry a symbol demangler (tens of kilobytes) only to print
// a type name; the link names these definitions first (platform/CMakeLists.txt).
#include <windows.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "platform/core/CallbackException.hpp"
#include "platform/core/TextEncoding.hpp"

namespace {

[[noreturn]] void Abort(const std::wstring& Text) noexcept {
  static bool reporting = false;  // a second call comes from a failure while reporting
  if (!reporting) {
    reporting = true;
    try {
      OutputDebugStringW((Text + L"\n").c_str());
      const std::string line = platform::ToUtf8(Text) + "\n";
      DWORD written = 0;
      WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    } catch (...) {
    }
  }
  std::abort();
}

}  // namespace

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  std::wstring text = L"Terminated";
  try {
    if (const std::exception_ptr current = std::current_exception())
      text = L"Terminated: " + platform::DescribeUnhandledException(current);
  } catch (...) {
  }
  Abort(text);
}

}  // namespace __gnu_cxx

namespace std {

void __glibcxx_assert_fail(const char* File, int Line, const char* Function, const char* Condition) noexcept {
  std::wstring text = L"Assertion failed";
  try {
    // The function is empty where core/LibraryChecks.hpp leaves it out.
    const std::string function = *Function ? std::string(Function) + ": " : std::string();
    text = platform::FromUtf8(std::string(File) + ":" + std::to_string(Line) + ": " + function + "Assertion '" +
                              Condition + "' failed.");
  } catch (...) {
  }
  Abort(text);
}

}  // namespace std
