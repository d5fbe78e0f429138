// What a run from the install folder leaves: the relocated copy removes itself and its
// private folder however its run ends, and the emptied install folder goes even when the
// caller worked in it.
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "tests/support/RelocatedRuns.hpp"

using namespace testing_support;
using platform::ToUtf8;

TEST(NothingLeftBehind, EveryEndingOfARunFromTheInstallFolderLeavesTheTemporaryFolderEmpty) {
  struct Case {
    const char* name;
    const wchar_t* switches;
    void (*prepare)(SampleInstallation&);
    DWORD status;
    std::string lastLine;  // how the last line begins
    bool removes;  // the record goes (a failed run keeps it, for the record's command to finish the job)
  };
  const Case cases[] = {
      {"help", L"-help", [](SampleInstallation&) {}, 0, "Exit status -> 0 uninstalled", false},
      {"silent run", L"-silent", [](SampleInstallation&) {}, 0, "(!) Successfully uninstalled!", true},
      {"failed step", L"-silent",
       [](SampleInstallation& app) { SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_READONLY); }, 1,
       "<!> Error: an error occurred", false},
      {"refused start", L"-silent",
       [](SampleInstallation& app) {
         WritePrivateProfileStringW(L"Application", L"Data Path", KnownFolder(FOLDERID_Profile).c_str(),
                                    app.Report().c_str());
       },
       2, "<!> The install report names a folder that cannot be removed safely", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateTemp temp;
    SampleInstallation app;
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    c.prepare(app);
    const ProcessResult run = RunFromCmd(app.Uninstaller(), c.switches);
    EXPECT_EQ(run.ExitCode, c.status) << run.Output;
    std::vector<std::string> lines = Lines(run.Output);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();  // the help ends with an empty line
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(0, c.lastLine.size()), c.lastLine) << run.Output;
    EXPECT_EQ(app.RecordExists(), !c.removes);
    EXPECT_TRUE(PollUntil([&] { return temp.CopyFolders().empty(); }, "an empty temporary folder", 20000));
  }
}

TEST(NothingLeftBehind, ACopyWhoseFirstProcessIsKilledEndsAndRemovesItself) {
  PrivateTemp temp;
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  // The windowed run keeps the copy waiting for the user, and the first process for the copy.
  ProcessResult run;
  std::thread first([&] { run = RunFromCmd(app.Uninstaller(), L""); });
  const bool started = static_cast<bool>(
      PollUntil([&] { return !CopiesNaming(app.Report()).empty(); }, "the start of the relocated copy", 20000));
  if (started) {
    for (const lumo::TProcess& p : lumo::GetProcessList()) {
      if (!platform::SameFileName(p.FileName, app.Uninstaller())) continue;
      platform::UniqueKernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, p.PID));
      TerminateProcess(process.get(), 9);
      WaitForSingleObject(process.get(), 10000);
    }
  }
  first.join();
  ASSERT_TRUE(started) << "no relocated copy started";
  EXPECT_TRUE(PollUntil([&] { return CopiesNaming(app.Report()).empty(); }, "the end of the copy", 10000));
  EXPECT_TRUE(PollUntil([&] { return temp.CopyFolders().empty(); }, "an empty temporary folder", 20000));
  // The uninstall had not begun: everything is still there.
  EXPECT_TRUE(app.RecordExists());
  EXPECT_TRUE(Exists(app.Report()));
  EXPECT_TRUE(Exists(app.MenuShortcut()));
}

TEST(NothingLeftBehind, TheInstallFolderGoesWhenTheCallerWorkedInIt) {
  PrivateTemp temp;
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  // As after `cd /d "<install folder>"`: cmd.exe holds the folder until it returns.
  const ProcessResult run = RunCommand(QuietUninstallString(app), app.InstallPath());
  // The folder step finds the folder in use by cmd.exe and may leave it to a restart (3010),
  // but the copy removes it once cmd.exe has let go.
  EXPECT_TRUE(run.ExitCode == 0u || run.ExitCode == 3010u) << run.ExitCode << run.Output;
  EXPECT_EQ(Lines(run.Output).back(), "(!) Successfully uninstalled!");
  EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the removal of the install folder", 20000));
  EXPECT_TRUE(PollUntil([&] { return temp.CopyFolders().empty(); }, "an empty temporary folder", 20000));
}

TEST(NothingLeftBehind, StartUpRemovesTheFoldersOfCopiesThatNoLongerRun) {
  PrivateTemp temp;
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  // A copy killed in an earlier run, and one that a run still holds.
  const std::wstring earlier = temp.Path() + L"\\uninstall-" + std::wstring(32, L'e');
  const std::wstring running = temp.Path() + L"\\uninstall-" + std::wstring(32, L'f');
  for (const std::wstring& folder : {earlier, running}) {
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    WriteTextFile(folder + L"\\uninstaller_temp.exe", "MZ");
    MakeOld(folder);
  }
  const platform::UniqueFileHandle held(CreateFileW((running + L"\\uninstaller_temp.exe").c_str(), GENERIC_READ,
                                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held) << "cannot hold the running copy open";
  const ProcessResult run = RunCommand(QuietUninstallString(app));
  EXPECT_EQ(Lines(run.Output).back(), "(!) Successfully uninstalled!");
  EXPECT_FALSE(Exists(earlier));
  EXPECT_TRUE(Exists(running + L"\\uninstaller_temp.exe"));
  EXPECT_TRUE(PollUntil([&] { return temp.CopyFolders() == std::set<std::wstring>{platform::ExtractFileName(running)}; },
                        "the removal of the run's own copy", 20000));
}
