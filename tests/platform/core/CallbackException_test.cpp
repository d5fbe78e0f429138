// Exceptions at the boundaries where the system calls back: a throwing enumeration callback
// stops the real enumeration and its exception is raised after the system call.
#include "platform/core/CallbackException.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>

#include "platform/runtime/UtilityWindow.hpp"

namespace platform {
namespace {

struct Context {
  int Calls = 0;
  TCallbackGuard Guard;
};

BOOL Visit(Context& C) {
  return C.Guard.Run([&] {
    if (++C.Calls == 1) throw std::runtime_error("enumeration failed");
  });
}

TEST(CallbackGuard, AThrowingCallbackStopsTheEnumerationAndRaisesAfterIt) {
  // Two hidden top-level windows of this thread.
  const auto make = [] { return UniqueWindow(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                                             nullptr, nullptr, nullptr)); };
  const UniqueWindow first = make(), second = make();
  ASSERT_TRUE(first && second);
  struct Case {
    const char* What;
    void (*Enumerate)(Context&);
  } cases[] = {
      {"thread windows",
       [](Context& c) {
         EnumThreadWindows(GetCurrentThreadId(), [](HWND, LPARAM p) { return Visit(*reinterpret_cast<Context*>(p)); },
                           reinterpret_cast<LPARAM>(&c));
       }},
      {"display monitors",
       [](Context& c) {
         EnumDisplayMonitors(
             nullptr, nullptr, [](HMONITOR, HDC, LPRECT, LPARAM p) { return Visit(*reinterpret_cast<Context*>(p)); },
             reinterpret_cast<LPARAM>(&c));
       }},
  };
  for (const Case& c : cases) {
    Context context;
    c.Enumerate(context);
    EXPECT_EQ(context.Calls, 1) << c.What;
    EXPECT_THROW(context.Guard.Rethrow(), std::runtime_error) << c.What;
  }
  TCallbackGuard quiet;
  EXPECT_TRUE(quiet.Run([] {}));
  EXPECT_NO_THROW(quiet.Rethrow());
}

}  // namespace
}  // namespace platform
