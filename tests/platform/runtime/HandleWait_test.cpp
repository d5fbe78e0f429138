// The handle wait against real kernel objects: a process that ends is delivered once, on the
// main thread, through the message loop; an auto-reset event every time it is set; and a wait
// that is destroyed delivers nothing afterwards.
#include "platform/runtime/HandleWait.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Handle.hpp"
#include "platform/system/SystemInfo.hpp"
#include "tests/support/Waits.hpp"

namespace platform {
namespace {

using testing_support::PumpFor;
using testing_support::PumpUntil;

// A process held suspended until the test ends it.
struct SuspendedProcess {
  UniqueKernelHandle Process, Thread;
  DWORD Id = 0;
};

SuspendedProcess StartSuspended() {
  std::wstring command = L"\"" + GetSystemFolder() + L"\\cmd.exe\" /c exit 0";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  SuspendedProcess p;
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                      nullptr, &startup, &info))
    return p;
  p.Process.reset(info.hProcess);
  p.Thread.reset(info.hThread);
  p.Id = info.dwProcessId;
  return p;
}

TEST(HandleWait, AProcessThatEndsIsDeliveredOnceOnTheMainThread) {
  const SuspendedProcess child = StartSuspended();
  ASSERT_TRUE(child.Process);
  const HANDLE process = child.Process.get();

  int ends = 0;
  DWORD calledOn = 0;
  THandleWait wait(
      process,
      [&] {
        ++ends;
        calledOn = GetCurrentThreadId();
      },
      THandleWait::TRepeat::Once);
  PumpFor(300);
  EXPECT_EQ(ends, 0) << "delivered while the process lived";
  ASSERT_TRUE(TerminateProcess(process, 7));
  ASSERT_TRUE(PumpUntil([&] { return ends > 0; }, "the process's end", 15000));
  EXPECT_EQ(calledOn, GetCurrentThreadId());
  PumpFor(300);
  EXPECT_EQ(ends, 1) << "an ended process stays signalled; it must be delivered once";
}

TEST(HandleWait, AProcessThatHadEndedIsDeliveredToo) {
  const SuspendedProcess child = StartSuspended();
  ASSERT_TRUE(child.Process);
  ASSERT_TRUE(TerminateProcess(child.Process.get(), 7));
  ASSERT_EQ(WaitForSingleObject(child.Process.get(), 15000), WAIT_OBJECT_0);
  // Opened by its number with the least access, the way a process watches its parent.
  UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, child.Id));
  ASSERT_TRUE(process);
  int ends = 0;
  THandleWait wait(process.get(), [&] { ++ends; }, THandleWait::TRepeat::Once);
  ASSERT_TRUE(PumpUntil([&] { return ends > 0; }, "the end of a process that had ended"));
  PumpFor(300);
  EXPECT_EQ(ends, 1);
}

TEST(HandleWait, AnEventIsDeliveredEachTimeItIsSetAndNothingAfterTheWaitIsGone) {
  UniqueKernelHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  ASSERT_TRUE(event);
  int signals = 0;
  {
    THandleWait wait(
        event.get(), [&] { ++signals; }, THandleWait::TRepeat::EverySignal);
    PumpFor(200);
    EXPECT_EQ(signals, 0) << "delivered while nothing was signalled";
    for (int i = 1; i <= 3; ++i) {
      SetEvent(event.get());
      ASSERT_TRUE(PumpUntil([&] { return signals == i; }, "signal " + std::to_string(i)));
    }
    // Set, then gone before the loop runs: what it may have posted finds no window.
    SetEvent(event.get());
  }
  PumpFor(300);
  SetEvent(event.get());
  PumpFor(200);
  EXPECT_EQ(signals, 3);
}

}  // namespace
}  // namespace platform
