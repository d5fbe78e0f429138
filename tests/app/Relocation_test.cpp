// The run that deployment tools and scripts make: the uninstall record's command, which names
// the uninstaller inside the install folder. It restarts from a private temporary copy; the
// first process waits for the copy and hands its status and console lines on to the caller.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "lumo/Windows.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"
#include "platform/system/SystemInfo.hpp"
#include "tests/support/RelocatedRuns.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

const std::vector<std::string> kSucceeded{"(!) Uninstall type: silent", "(!) Successfully uninstalled!"};
const std::vector<std::string> kFailed{"(!) Uninstall type: silent", "<!> Error: an error occured"};

std::wstring TempFolderPath() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  return platform::ExcludeTrailingPathDelimiter(temp);
}

// The relocated copies' folders in the temporary folder.
std::set<std::wstring> CopyFolders() { return CopyFoldersIn(TempFolderPath()); }

// What the install folder still holds.
std::vector<std::wstring> InstallFolderContents(const SampleInstallation& app) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  platform::UniqueFindHandle find(FindFirstFileW((app.InstallPath() + L"\\*").c_str(), &data));
  if (find)
    do
      if (std::wstring(data.cFileName) != L"." && std::wstring(data.cFileName) != L"..") names.push_back(data.cFileName);
    while (FindNextFileW(find.get(), &data));
  return names;
}

}  // namespace

TEST(Relocation, TheRecordsQuietCommandEndsWithTheCopysOutcome) {
  struct Case {
    const char* name;
    void (*prepare)(SampleInstallation&);
    DWORD status;
    std::vector<std::string> lines;  // empty: one "<!> " line
    bool removes;
  };
  const Case cases[] = {
      {"succeeds", [](SampleInstallation&) {}, 0, kSucceeded, true},
      {"read-only shortcut",
       [](SampleInstallation& app) { SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_READONLY); }, 1,
       kFailed, true},
      {"unsafe data folder",
       [](SampleInstallation& app) {
         WritePrivateProfileStringW(L"Application", L"Data Path", KnownFolder(FOLDERID_Profile).c_str(),
                                    app.Report().c_str());
       },
       2, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleInstallation app;
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    c.prepare(app);
    const std::wstring command = QuietUninstallString(app);
    ASSERT_EQ(command, L"\"" + app.Uninstaller() + L"\" -silent");
    const std::set<std::wstring> copiesBefore = CopyFolders();

    const ProcessResult run = RunCommand(command);
    // When cmd returns, the status and the lines are final and only the first process's file is left.
    EXPECT_EQ(run.ExitCode, c.status) << run.Output;
    const std::vector<std::string> lines = Lines(run.Output);
    if (c.lines.empty()) {
      ASSERT_EQ(lines.size(), 1u) << run.Output;
      EXPECT_EQ(lines[0].rfind("<!> ", 0), 0u);
    } else {
      EXPECT_EQ(lines, c.lines);
    }
    if (!c.removes) {
      EXPECT_TRUE(Exists(app.Report()));
      EXPECT_TRUE(app.RecordExists());
      EXPECT_EQ(CopyFolders(), copiesBefore);
      continue;
    }
    for (const std::wstring& name : InstallFolderContents(app)) EXPECT_EQ(name, L"uninstaller.exe");
    EXPECT_FALSE(app.RecordExists());
    EXPECT_FALSE(Exists(app.DataPath()));
    EXPECT_FALSE(Exists(app.DesktopShortcut()) && c.status == 0);
    // Within a few seconds the first process's file and folder go, and the copy with its folder.
    EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the removal of the install folder", 30000));
    EXPECT_TRUE(PollUntil([&] { return CopyFolders() == copiesBefore; }, "the removal of the copy's folder", 30000));
    EXPECT_TRUE(PollUntil([&] { return CopiesNaming(app.Report()).empty(); }, "the end of the copy", 5000));
  }
}

TEST(Relocation, AReportOutsideTheInstallFolderReachesTheCopyQuoted) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  TempFolder reports(L"my reports");
  const std::wstring report = reports / L"Report Copy.ini";
  platform::CopyFileTo(app.Report(), report);
  const ProcessResult run = RunFromCmd(app.Uninstaller(), L"-r \"" + report + L"\" -silent");
  EXPECT_EQ(run.ExitCode, 0u);
  EXPECT_EQ(Lines(run.Output), kSucceeded);
  EXPECT_FALSE(app.RecordExists());
  EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the removal of the install folder", 30000));
}

TEST(Relocation, ACopyThatDiesWithoutReportingEndsTheFirstProcessWithOne) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  // The windowed run keeps the copy open, and the first process waiting for it.
  ProcessResult run;
  std::thread first([&] { run = RunFromCmd(app.Uninstaller(), L""); });
  std::vector<lumo::TProcess> copies;
  const bool started = static_cast<bool>(
      PollUntil([&] { return !(copies = CopiesNaming(app.Report())).empty(); }, "the start of the relocated copy", 20000));
  if (started) {
    platform::UniqueKernelHandle copy(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, copies[0].PID));
    TerminateProcess(copy.get(), 9);
    WaitForSingleObject(copy.get(), 10000);
  }
  first.join();
  ASSERT_TRUE(started) << "no relocated copy started";
  EXPECT_EQ(run.ExitCode, 1u);
  const std::vector<std::string> lines = Lines(run.Output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("<!> ", 0), 0u) << run.Output;
  EXPECT_TRUE(Exists(app.Report()));  // nothing was uninstalled
  // The killed copy could not delete itself.
  const std::wstring folder = platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(copies[0].FileName));
  EXPECT_EQ(platform::ExtractFileName(folder).rfind(L"uninstall-", 0), 0u);
  (void)PollUntil([&] { return platform::RemoveFile(copies[0].FileName); }, "the removal of the killed copy", 5000);
  RemoveDirectoryW(folder.c_str());
}
