// An uninstall that is interrupted (the copy killed, the machine restarted) can be run again
// from the uninstall record, and the second run finishes the job: the install folder's report
// and uninstaller, which the record's command needs, are the last entries to go.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <thread>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Process.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;

namespace {

constexpr int kBulkFiles = 2000;

// The relocated copy that the uninstaller First started (other tests run copies of their own).
DWORD CopyStartedBy(const std::wstring& First) {
  platform::UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
    if (platform::SameFileName(entry.szExeFile, L"uninstaller_temp.exe") &&
        platform::SameFileName(platform::GetProcessImagePath(entry.th32ParentProcessID), First))
      return entry.th32ProcessID;
  return 0;
}

}  // namespace

TEST(RunAgain, AKilledCopyLeavesWhatTheRecordsCommandNeedsAndTheNextRunFinishes) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  const std::wstring bulk = app.InstallPath() + L"\\bulk";
  for (int i = 0; i < kBulkFiles; ++i) WriteTextFile(bulk + L"\\file" + std::to_wstring(i) + L".dat", std::string(2000, 'x'));

  // The record's command, as a deployment tool runs it; the copy is killed once it deletes.
  ProcessResult first;
  std::thread runner([&] { first = RunFromCmd(app.Uninstaller(), L"-silent"); });
  DWORD copy = 0;
  const bool deleting = PollUntil(
      [&] {
        if (!copy) copy = CopyStartedBy(app.Uninstaller());
        return copy && CountFiles(bulk) < kBulkFiles;
      },
      "the relocated copy deleting the install folder", 60000);
  if (deleting) {
    platform::UniqueKernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, copy));
    TerminateProcess(process.get(), 9);
  }
  runner.join();
  ASSERT_TRUE(deleting);
  ASSERT_GT(CountFiles(bulk), 0) << "the copy finished before it could be killed";
  EXPECT_NE(first.ExitCode, 0u) << first.Output;
  EXPECT_TRUE(Exists(app.Report()));
  EXPECT_TRUE(Exists(app.Uninstaller()));
  EXPECT_TRUE(app.RecordExists());

  const ProcessResult again = RunFromCmd(app.Uninstaller(), L"-silent");
  EXPECT_EQ(again.ExitCode, 0u) << again.Output;
  EXPECT_EQ(Lines(again.Output).back(), "(!) Successfully uninstalled!") << again.Output;
  EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the install folder to go"));
  EXPECT_FALSE(Exists(app.DataPath()));
  EXPECT_FALSE(app.RecordExists());
}
