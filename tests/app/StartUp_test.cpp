// Start-up of the real uninstaller from cmd.exe: help and finding the report.
#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/core/Handle.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

const std::vector<std::string> kSucceeded{"(!) Uninstall type: silent", "(!) Successfully uninstalled!"};
const char* const kNoReport = "<!> The uninstaller cannot start as there is no install report file avalabile";
const char* const kMismatch = "<!> The installer report version is mismatched. Installation cannot continue";

std::wstring Uninstaller() { return BinPath(L"uninstaller.exe"); }

// An uninstaller copied into a folder of its own, so that "beside the executable" means that folder.
std::wstring CopyUninstallerTo(const TempFolder& folder) {
  const std::wstring copy = folder / L"uninstaller.exe";
  platform::CopyFileTo(Uninstaller(), copy);
  return copy;
}

}  // namespace

TEST(StartUp, HelpPrintsElevenLinesAndUninstallsNothing) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  for (const wchar_t* switches : {L"-help", L"-silent -help", L"/help"}) {
    SCOPED_TRACE(ToUtf8(switches));
    const ProcessResult run = RunFromCmd(Uninstaller(), L"-r \"" + app.Report() + L"\" " + switches);
    std::vector<std::string> lines = Lines(run.Output);
    // "-silent" before "-help" announces itself before the help ends the run.
    if (!lines.empty() && lines.front() == "(!) Uninstall type: silent") lines.erase(lines.begin());
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "Avalabile Parameters:");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], std::string(24, '-'));
    EXPECT_EQ(lines[5], "-start -> Starts the instalation process after opening the program");
    EXPECT_EQ(lines[9], "-r <filename> -> Load installer report");
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(Exists(app.InstallPath()));
    EXPECT_TRUE(app.RecordExists());
  }
}

TEST(StartUp, RefusesAMissingReportOrAnotherVersion) {
  TempFolder empty(L"no report");
  const ProcessResult none = RunFromCmd(Uninstaller(), L"-silent -r \"" + (empty / L"missing.ini") + L"\"", empty.Path());
  EXPECT_EQ(Lines(none.Output), (std::vector<std::string>{kNoReport}));
  EXPECT_EQ(none.ExitCode, 2u);

  for (const wchar_t* version : {L"1.0", L"1.0.0.0", L""}) {
    SCOPED_TRACE(ToUtf8(version));
    SampleInstallation app({L"--version", version});
    ASSERT_TRUE(app.Created());
    const ProcessResult run = RunFromCmd(Uninstaller(), L"-silent -r \"" + app.Report() + L"\"");
    EXPECT_EQ(Lines(run.Output), (std::vector<std::string>{kMismatch}));
    EXPECT_EQ(run.ExitCode, 2u);
    EXPECT_TRUE(Exists(app.InstallPath()));
  }
}

TEST(StartUp, FindsTheReport) {
  // A missing "-r" file gives way to a report in the working folder.
  {
    SampleInstallation app;
    ASSERT_TRUE(app.Created());
    TempFolder work(L"work");
    platform::CopyFileTo(app.Report(), work / L"MyInstallReport.ini");
    const ProcessResult run = RunFromCmd(Uninstaller(), L"-silent -r \"" + (work / L"gone.ini") + L"\"", work.Path());
    EXPECT_EQ(Lines(run.Output), kSucceeded);
    EXPECT_FALSE(Exists(app.InstallPath()));
  }
  // A report beside the executable wins over the working folder's.
  {
    SampleInstallation beside, other;
    ASSERT_TRUE(beside.Created() && other.Created());
    TempFolder home(L"home"), work(L"work");
    const std::wstring exe = CopyUninstallerTo(home);
    platform::CopyFileTo(beside.Report(), home / L"InstallReport.ini");
    platform::CopyFileTo(other.Report(), work / L"InstallReport.ini");
    EXPECT_EQ(Lines(RunFromCmd(exe, L"-silent", work.Path()).Output), kSucceeded);
    EXPECT_FALSE(Exists(beside.InstallPath()));
    EXPECT_TRUE(Exists(other.InstallPath()));
  }
  // Of two reports in the working folder, the one listed last is used.
  {
    SampleInstallation first, second;
    ASSERT_TRUE(first.Created() && second.Created());
    TempFolder home(L"home"), work(L"work");
    const std::wstring exe = CopyUninstallerTo(home);
    platform::CopyFileTo(first.Report(), work / L"a-InstallReport.ini");
    platform::CopyFileTo(second.Report(), work / L"b-InstallReport.ini");
    WriteTextFile(work / L"installreport-lower.ini", "[Report]\r\nReport Version=1.0.0\r\n");  // case differs: ignored
    const std::vector<std::wstring> listed = platform::ListFileNames(work.Path());
    std::wstring last;
    for (const std::wstring& name : listed)
      if (name.find(L"InstallReport") != std::wstring::npos) last = name;
    EXPECT_EQ(Lines(RunFromCmd(exe, L"-silent", work.Path()).Output), kSucceeded);
    const bool firstUsed = last == L"a-InstallReport.ini";
    EXPECT_EQ(Exists(first.InstallPath()), !firstUsed);
    EXPECT_EQ(Exists(second.InstallPath()), firstUsed);
  }
}

TEST(StartUp, ReadsAUtf16Report) {
  SampleInstallation app({L"--utf16"});
  ASSERT_TRUE(app.Created());
  EXPECT_EQ(Lines(RunFromCmd(Uninstaller(), L"-silent -r \"" + app.Report() + L"\"").Output), kSucceeded);
  EXPECT_FALSE(Exists(app.InstallPath()));
}

TEST(StartUp, EmptyDataPathMeansNoDataFolder) {
  SampleInstallation app({L"--no-data"});
  ASSERT_TRUE(app.Created());
  EXPECT_EQ(Lines(RunFromCmd(Uninstaller(), L"-silent -r \"" + app.Report() + L"\"").Output), kSucceeded);
  EXPECT_FALSE(Exists(app.InstallPath()));
}
