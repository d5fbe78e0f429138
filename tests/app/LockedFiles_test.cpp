// Files in use during the uninstall: they stay, the rest goes, and an elevated run has them
// (and the folders that hold only them) removed at the next restart; what is not left to the
// restart fails the run.
// Runs alone: it reads and restores the system's list of pending file operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "tests/support/RegistryTestSupport.hpp"
#include "tests/support/SampleInstallation.hpp"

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
  platform::UniqueFileHandle lock(
      CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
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
// being left to the system. What stays that way fails the run, and the console names it.
TEST(LockedFiles, AFileInUseInAFolderUsersMayChangeIsNotLeftToTheRestart) {
  const test::PendingFileOperations restore;  // puts the list back however the test ends
  const PendingOperations before = PendingOperations::Read();
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  const std::wstring held = app.DataPath() + L"\\settings.ini";
  platform::UniqueFileHandle lock(
      CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(lock);
  const ProcessResult run = RunFromCmd(BuiltUninstaller(), app.ReportSwitch() + L" -silent");
  const PendingOperations after = PendingOperations::Read();

  const std::string reason = ToUtf8(platform::SystemErrorMessage(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(Lines(run.Output), app.SilentLines({"(!) Some files could not be removed:", "(!) \"" + ToUtf8(held) + "\": " + reason, kFailedLine}));
  EXPECT_EQ(run.ExitCode, 1u);
  EXPECT_TRUE(Exists(held));
  EXPECT_FALSE(Exists(app.DataPath() + L"\\cache"));
  EXPECT_FALSE(Exists(app.InstallPath()));
  EXPECT_EQ(after.Deletions().size(), before.Deletions().size());
}
