// The owning handle wrappers: a failed open reads as nothing however it arrives, and a scope
// guard that was released does nothing.
#include "platform/core/Handle.hpp"

#include <gtest/gtest.h>

#include "platform/core/ScopeExit.hpp"

namespace {

HANDLE OpenMissing() {
  return CreateFileW(L"C:\\no such folder\\no such file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(Handle, AFailedOpenIsNothingByEveryWayIn) {
  platform::UniqueFileHandle constructed(OpenMissing());
  EXPECT_FALSE(constructed);
  platform::UniqueFileHandle reset;
  reset.reset(OpenMissing());
  EXPECT_FALSE(reset);
  EXPECT_EQ(reset.get(), nullptr);
  platform::UniqueFileHandle put;
  *put.put() = INVALID_HANDLE_VALUE;  // as a call that fills an out-parameter on failure
  EXPECT_FALSE(put);
  WIN32_FIND_DATAW data;
  platform::UniqueFindHandle find;
  find.reset(FindFirstFileW(L"C:\\no such folder\\*", &data));
  EXPECT_FALSE(find);
  // A real one is something, and is closed when replaced.
  platform::UniqueFileHandle real(CreateFileW(L"C:\\windows", 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(real);
  const HANDLE raw = real.get();
  real.reset(OpenMissing());
  EXPECT_FALSE(real);
  DWORD flags = 0;
  EXPECT_FALSE(GetHandleInformation(raw, &flags)) << "the replaced handle was not closed";
}

TEST(Handle, AReleasedScopeGuardDoesNothing) {
  int runs = 0;
  {
    platform::ScopeExit kept([&] { ++runs; });
  }
  {
    platform::ScopeExit released([&] { ++runs; });
    released.Release();
  }
  EXPECT_EQ(runs, 1);
}

}  // namespace
