// Files in use during the uninstall: they stay, the rest goes, and an elevated run has them
// (and the folders that hold only them) removed at the next restart; what is not left to the
// restart fails the run.
// Runs alone: it reads and restores the system's list of pending file operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "tests/support/RegistryTestSupport.hpp"
#include "tests/support/RelocatedRuns.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

// The pending operations as they are stored: source and target, one after the other.
struct PendingOperations {
  std::vector<wchar_t> raw;

  static PendingOperations Read() { return {test::ReadPendingFileOperations().value_or(std::vector<wchar_t>())}; }
  // The entries to be deleted (an empty target), upper-cased, in order.
  std::vector<std::wstring> Deletions() const {
    // Empty targets are empty strings inside the list, so it is read by position.
    std::vector<std::wstring> all;
    for (size_t at = 0; at < raw.size();) {
      std::wstring s(&raw[at]);
      all.push_back(s);
      at += s.size() + 1;
    }
    std::vector<std::wstring> deletions;
    for (size_t i = 0; i + 1 < all.size(); i += 2)
      if (all[i + 1].empty()) {
        std::wstring upper = all[i];
        CharUpperW(upper.data());
        deletions.push_back(upper);
      }
    return deletions;
  }
};

std::wstring Upper(std::wstring text) {
  CharUpperW(text.data());
  return text;
}

// Path open for reading as a scanner holds it: others may read it, nobody may delete or move it.
platform::UniqueFileHandle HoldWithoutDeleteSharing(const std::wstring& Path) {
  return platform::UniqueFileHandle(CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

// Where Path stands among the deletions ("\??\" form), or -1.
int PositionOf(const std::vector<std::wstring>& deletions, const std::wstring& path) {
  const auto it = std::find(deletions.begin(), deletions.end(), Upper(L"\\??\\" + path));
  return it == deletions.end() ? -1 : static_cast<int>(it - deletions.begin());
}

}  // namespace

TEST(LockedFiles, AFileInUseGoesAtRestartAndTheRunSucceeds) {
  const test::PendingFileOperations restore;  // puts the list back however the test ends
  const PendingOperations before = PendingOperations::Read();
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  TempFolder logs(L"logs");
  const std::wstring held = app.InstallPath() + L"\\bin\\engine.dll";
  platform::UniqueFileHandle lock = HoldWithoutDeleteSharing(held);
  ASSERT_TRUE(lock);
  const ProcessResult run = RunFromCmd(BuiltUninstaller(),
                                       app.ReportSwitch() + L" -silent -log \"" + (logs / L"u.log") + L"\"");
  const PendingOperations after = PendingOperations::Read();

  EXPECT_EQ(Lines(run.Output),
            app.SilentLines({"(!) Some files are in use: they will be removed when Windows restarts", kSucceededLine}));
  EXPECT_EQ(run.ExitCode, 3010u);  // Windows Installer's "success, restart required"
  EXPECT_TRUE(Exists(held));
  EXPECT_FALSE(Exists(app.InstallPath() + L"\\readme.txt"));  // read-only files go too
  EXPECT_FALSE(Exists(app.InstallPath() + L"\\bin\\plugins"));
  EXPECT_FALSE(Exists(app.InstallPath() + L"\\resources"));
  EXPECT_FALSE(Exists(app.DataPath()));

  // The file first, then the folders that only it keeps, innermost first.
  const std::vector<std::wstring> deletions = after.Deletions();
  const int file = PositionOf(deletions, held);
  const int bin = PositionOf(deletions, app.InstallPath() + L"\\bin");
  const int install = PositionOf(deletions, app.InstallPath());
  EXPECT_GE(file, 0);
  EXPECT_GT(bin, file);
  EXPECT_GT(install, bin);
  EXPECT_EQ(deletions.size(), before.Deletions().size() + 3);

  const std::string log = ReadTextFile(logs / L"u.log");
  EXPECT_NE(log.find(ToUtf8(L"Cannot remove \"" + held + L"\": ")), std::string::npos) << log;
  EXPECT_NE(log.find(ToUtf8(L"Scheduled for removal at restart: \"" + held + L"\"")), std::string::npos) << log;
}

// The data folder lies in the user's profile, which the user may change before the restart:
// a file in use there stays, as it does in a run that may not schedule anything, instead of
// being left to the system. What stays that way fails the run, and the console names it; the
// run keeps what the record's command needs, and that command, run again once the file is
// free, finishes the job.
TEST(LockedFiles, AFileInUseInAFolderUsersMayChangeFailsTheRunAndTheRecordFinishesIt) {
  const test::PendingFileOperations restore;  // puts the list back however the test ends
  const PendingOperations before = PendingOperations::Read();
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  const std::wstring held = app.DataPath() + L"\\settings.ini";
  platform::UniqueFileHandle lock = HoldWithoutDeleteSharing(held);
  ASSERT_TRUE(lock);
  const ProcessResult run = RunFromCmd(BuiltUninstaller(), app.ReportSwitch() + L" -silent");
  const PendingOperations after = PendingOperations::Read();

  std::wstring reason = platform::SystemErrorMessage(ERROR_SHARING_VIOLATION);
  while (!reason.empty() && (reason.back() == L'.' || reason.back() == L' ')) reason.pop_back();
  reason += L" (error " + std::to_wstring(ERROR_SHARING_VIOLATION) + L")";
  EXPECT_EQ(Lines(run.Output), app.SilentLines({"(!) Some files could not be removed:",
                                                "(!) \"" + ToUtf8(held) + "\": " + ToUtf8(reason), kFailedLine}));
  EXPECT_EQ(run.ExitCode, 1u);
  EXPECT_TRUE(Exists(held));
  EXPECT_FALSE(Exists(app.DataPath() + L"\\cache"));
  EXPECT_EQ(after.Deletions().size(), before.Deletions().size());
  // What the record's command needs stays, and nothing else of the install folder.
  EXPECT_TRUE(Exists(app.Report()));
  EXPECT_TRUE(Exists(app.Uninstaller()));
  EXPECT_TRUE(app.RecordExists());
  EXPECT_EQ(CountFiles(app.InstallPath()), 2);
  EXPECT_FALSE(Exists(app.InstallPath() + L"\\bin"));

  lock.reset();
  const ProcessResult again = RunCommand(QuietUninstallString(app));
  EXPECT_EQ(again.ExitCode, 0u) << again.Output;
  EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the install folder to go", 30000));
  EXPECT_FALSE(Exists(app.DataPath()));
  EXPECT_FALSE(app.RecordExists());
}

// Scanners, indexers and previews hold a file for a moment, without delete sharing, so that it
// can be neither deleted nor moved aside: a hold that ends within a few seconds ends in a
// deletion during the run, with nothing left to the restart.
TEST(LockedFiles, AFileHeldForAMomentIsDeletedInTheRun) {
  const test::PendingFileOperations restore;
  const PendingOperations before = PendingOperations::Read();
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  TempFolder logs(L"logs");
  const std::wstring held = app.InstallPath() + L"\\bin\\engine.dll";
  platform::UniqueFileHandle lock = HoldWithoutDeleteSharing(held);
  ASSERT_TRUE(lock);
  ProcessResult run;
  std::thread runner([&] {
    run = RunFromCmd(BuiltUninstaller(), app.ReportSwitch() + L" -silent -log \"" + (logs / L"u.log") + L"\"");
  });
  // Released once the run has met it.
  EXPECT_TRUE(PollUntil([&] { return ReadTextFile(logs / L"u.log").find("Held by another process") != std::string::npos; },
                        "the run to meet the held file", 30000));
  Sleep(2000);
  lock.reset();
  runner.join();
  EXPECT_EQ(run.ExitCode, 0u) << run.Output << ReadTextFile(logs / L"u.log");
  EXPECT_EQ(Lines(run.Output), app.SilentLines({kSucceededLine}));
  EXPECT_FALSE(Exists(app.InstallPath()));
  EXPECT_EQ(PendingOperations::Read().Deletions().size(), before.Deletions().size());
}

