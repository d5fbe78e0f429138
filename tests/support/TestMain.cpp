// Test entry shared by every test program. Under MinGW a crash can end a process with
// status 0 and look like a pass, so an unhandled exception ends the program with a
// status of its own; and an exception caught at a callback boundary (window procedure,
// timer, hand-over) fails the test that was running.
#include <gtest/gtest.h>
#include <cstdio>
#ifdef _WIN32
#include <windows.h>

#include <exception>

#include "platform/core/Errors.hpp"
#include "platform/ui/Application.hpp"

namespace {
LONG WINAPI FailOnCrash(EXCEPTION_POINTERS* info) {
  std::fprintf(stderr, "test program crashed: exception 0x%08lx\n",
               static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 99);
  return EXCEPTION_EXECUTE_HANDLER;
}

void FailOnCaughtException(platform::TObject*, std::exception_ptr E) {
  std::string text = "unknown exception";
  try {
    if (E) std::rethrow_exception(E);
  } catch (const std::exception& x) {
    text = x.what();
  } catch (...) {
  }
  ADD_FAILURE() << "exception caught at a callback boundary: " << text;
}
}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  SetUnhandledExceptionFilter(FailOnCrash);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  platform::Application->OnException = FailOnCaughtException;
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS() == 0 ? 0 : 1;
}
