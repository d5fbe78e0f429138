// The registry watch against the prefix's real registry: a value written by this process or
// by another one (reg.exe) raises OnChange through the message loop, a key that does not exist
// yet is waited for through its parent, and nothing is raised while nothing changes.
#include "platform/runtime/RegistryWatch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "platform/system/Registry.hpp"
#include "platform/system/SystemInfo.hpp"
#include "tests/support/RegistryTestSupport.hpp"
#include "tests/support/TestSupport.hpp"
#include "tests/support/Waits.hpp"

namespace platform {
namespace {

using testing_support::PumpFor;
using testing_support::PumpUntil;

TEST(RegistryWatch, ChangesOfTheKeyArriveOnTheMainThreadAndQuietHasNone) {
  test::TestKey key(HKEY_CURRENT_USER, L"RegistryWatch");
  const std::wstring path = key.Path() + L"\\Settings";
  int changes = 0;
  const DWORD mainThread = GetCurrentThreadId();
  DWORD calledOn = 0;
  TRegistryWatch watch(HKEY_CURRENT_USER, path, [&] {
    ++changes;
    calledOn = GetCurrentThreadId();
  });
  EXPECT_FALSE(watch.GetWatchingKey());  // only the parent exists

  // The key appears: the watch moves to it.
  key.Open(L"Settings");
  ASSERT_TRUE(PumpUntil([&] { return changes > 0; }, "the new key's notification"));
  EXPECT_EQ(calledOn, mainThread);
  EXPECT_TRUE(watch.GetWatchingKey());

  PumpFor(300);
  changes = 0;
  PumpFor(500);
  EXPECT_EQ(changes, 0) << "notifications while nothing changed";

  struct Writer {
    const char* who;
    std::function<void(DWORD)> write;
  };
  const Writer writers[] = {
      {"this process", [&](DWORD v) { key.Open(L"Settings").WriteInteger(L"Value", static_cast<int>(v)); }},
      {"reg.exe", [&](DWORD v) {
         const std::wstring command = L"\"" + GetSystemFolder() + L"\\reg.exe\" add \"HKCU\\" + path +
                                      L"\" /v Value /t REG_DWORD /d " + std::to_wstring(v) + L" /f";
         EXPECT_EQ(testing_support::RunProcess(command).ExitCode, 0u);
       }},
  };
  DWORD next = 1;
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.who);
    changes = 0;
    const auto start = std::chrono::steady_clock::now();
    w.write(next++);
    ASSERT_TRUE(PumpUntil([&] { return changes > 0; }, "the value's notification"));
    std::printf("notification from %s after %.1f ms\n", w.who,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }

  // Recheck raises OnChange soon, not at once.
  changes = 0;
  watch.Recheck();
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(PumpUntil([&] { return changes > 0; }, "the recheck"));
}

TEST(RegistryWatch, AKeyThatIsDeletedIsWaitedForThroughItsParentAgain) {
  test::TestKey key(HKEY_CURRENT_USER, L"RegistryWatchDeleted");
  const std::wstring path = key.Path() + L"\\Settings";
  key.Open(L"Settings");
  int changes = 0;
  TRegistryWatch watch(HKEY_CURRENT_USER, path, [&] { ++changes; });
  ASSERT_TRUE(watch.GetWatchingKey());

  TRegistry registry(KEY_ALL_ACCESS);
  registry.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.DeleteKey(path));
  // Wine does not signal the deletion of the watched key: the watch is asked to look again.
  watch.Recheck();
  ASSERT_TRUE(PumpUntil([&] { return changes > 0; }, "the notification after the deletion"));
  EXPECT_FALSE(watch.GetWatchingKey());

  // The key comes back: the parent's notification moves the watch to it again. (Where the
  // system signals the deletion too, its notification is let pass first.)
  PumpFor(300);
  changes = 0;
  key.Open(L"Settings");
  ASSERT_TRUE(PumpUntil([&] { return changes > 0; }, "the new key's notification"));
  EXPECT_TRUE(watch.GetWatchingKey());
}

}  // namespace
}  // namespace platform
