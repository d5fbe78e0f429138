// "-log <file>": one time-stamped UTF-8 line per action, appended; a relocated run writes to
// the same file; a log that cannot be opened refuses the start. (Entries held open:
// LockedFiles_test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

// The log's lines without their time stamps and process numbers; fails on a line without them.
std::vector<std::string> Actions(const std::string& log, std::set<std::string>* processes = nullptr) {
  static const std::regex stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}([+-]\d\d:\d\d)? \[(\d+)\] (.*)$)");
  std::vector<std::string> actions;
  for (const std::string& line : Lines(log)) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, stamped)) << line;
    if (m.empty()) continue;
    // Only the line written before the run has no offset from UTC.
    EXPECT_TRUE(m[1].matched || m[3] == "earlier line") << line;
    if (processes) processes->insert(m[2]);
    actions.push_back(m[3]);
  }
  return actions;
}

bool Has(const std::vector<std::string>& actions, const std::string& action) {
  for (const std::string& a : actions)
    if (a == action) return true;
  return false;
}

}  // namespace

TEST(UninstallLog, HasALineForEveryStepAndIsAppended) {
  SampleInstallation app({}, L"Sample \u00c4pp");  // a name beyond ASCII, written as UTF-8
  ASSERT_TRUE(app.Created());
  TempFolder logs(L"logs");
  const std::wstring log = logs / L"uninstall.log";
  WriteTextFile(log, "2000-01-01 00:00:00.000 [1] earlier line\r\n");
  const ProcessResult run = RunFromCmd(BuiltUninstaller(),
                                       L"-silent -log \"" + log + L"\" " + app.ReportSwitch());
  EXPECT_EQ(run.ExitCode, 0u) << run.Output;
  const std::vector<std::string> actions = Actions(ReadTextFile(log));
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions.front(), "earlier line");
  for (const std::wstring& expected : {
           L"Install report: \"" + app.Report() + L"\"",
           L"Removed shortcut \"" + app.MenuShortcut() + L"\"",
           L"Removed shortcut \"" + app.DesktopShortcut() + L"\"",
           L"Removed folder \"" + app.InstallPath() + L"\": 9 files in 5 folders",
           L"Removed folder \"" + app.DataPath() + L"\": 2 files in 1 folder",
           L"Removed file \"" + app.InstallPath() + L"\\bin\\plugins\\codec.dll\"",
           L"Removed folder \"" + app.InstallPath() + L"\\bin\\plugins\"",
           L"Removed file \"" + app.DataPath() + L"\\settings.ini\"",
           L"Application \"" + app.Name() + L"\" version 1.0.0 (report version 1.0.0), install folder \"" +
               app.InstallPath() + L"\", data folder \"" + app.DataPath() + L"\"",
           L"Removed uninstall record HKLM\\" + app.RecordKey() + L" (64-bit view)",
       })
    EXPECT_TRUE(Has(actions, ToUtf8(expected))) << ToUtf8(expected);
  // What ran, where and as whom first; what came of it last: 2 shortcuts, 9 files and 6
  // folders of the install folder, 2 files and 2 folders of the data folder, the record.
  ASSERT_GE(actions.size(), 3u);
  EXPECT_TRUE(std::regex_match(actions[1], std::regex(R"(Uninstaller 1\.0\.0\.0 on Windows \d+\.\d+\.\d+, account [^\\]+\\.+, elevated)")))
      << actions[1];
  EXPECT_EQ(actions[2].rfind("Command line: ", 0), 0u) << actions[2];
  EXPECT_NE(actions[2].find(ToUtf8(L"-silent -log \"" + log + L"\"")), std::string::npos) << actions[2];
  EXPECT_EQ(actions.back(), "Finished: removed 22, left 0, restart needed no, status 0");
}

TEST(UninstallLog, ARelocatedRunWritesToTheSameFile) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  TempFolder work(L"work");
  // A relative path names a file in the caller's working folder, not in the copy's.
  const ProcessResult run = RunFromCmd(app.Uninstaller(), L"-silent -log relocated.log", work.Path());
  EXPECT_EQ(run.ExitCode, 0u) << run.Output;
  ASSERT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the removal of the install folder", 30000));
  // The copy, which ends last, sums the run up after it has removed the install folder.
  ASSERT_TRUE(PollUntil([&] { return ReadTextFile(work / L"relocated.log").find("] Finished: ") != std::string::npos; },
                        "the copy's summary", 30000));
  std::set<std::string> processes;
  const std::vector<std::string> actions = Actions(ReadTextFile(work / L"relocated.log"), &processes);
  EXPECT_EQ(processes.size(), 2u);
  EXPECT_TRUE(Has(actions, "Relocated: the copy reported status 0"));
  EXPECT_TRUE(Has(actions, ToUtf8(L"Removed uninstall record HKLM\\" + app.RecordKey() + L" (64-bit view)")));
  // One summary for the run, the copy's, and it tells the status the caller got.
  const auto summaries = std::count_if(actions.begin(), actions.end(), [](const std::string& a) { return a.rfind("Finished: ", 0) == 0; });
  EXPECT_EQ(summaries, 1) << ReadTextFile(work / L"relocated.log");
  EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](const std::string& a) {
    return a.rfind("Finished: ", 0) == 0 && a.size() > 10 && a.substr(a.size() - 10) == ", status 0";
  }));
  // The copy deletes itself with a wait that reads no input, each step whatever the one before did.
  const auto deletion = std::find_if(actions.begin(), actions.end(), [](const std::string& a) { return a.rfind("Self-deletion: ", 0) == 0; });
  ASSERT_NE(deletion, actions.end());
  EXPECT_EQ(deletion->find("&&"), std::string::npos) << *deletion;
  EXPECT_EQ(deletion->find("timeout"), std::string::npos) << *deletion;
  EXPECT_NE(deletion->find(" & del /f /q "), std::string::npos) << *deletion;
  EXPECT_NE(deletion->find(" & rd "), std::string::npos) << *deletion;
}

TEST(UninstallLog, ALogThatCannotBeOpenedRefusesTheStart) {
  TempFolder logs(L"logs");
  for (const std::wstring& log : {logs.Path(), logs / L"missing folder\\u.log"}) {
    SCOPED_TRACE(ToUtf8(log));
    SampleInstallation app;
    ASSERT_TRUE(app.Created());
    const ProcessResult run =
        RunFromCmd(BuiltUninstaller(), L"-silent -log \"" + log + L"\" " + app.ReportSwitch());
    EXPECT_EQ(run.ExitCode, 2u);
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_EQ(lines.size(), 1u) << run.Output;
    EXPECT_EQ(lines[0].rfind(ToUtf8(L"<!> The log file \"" + log + L"\" cannot be opened: "), 0), 0u) << lines[0];
    EXPECT_TRUE(Exists(app.MenuShortcut()) && Exists(app.Report()) && Exists(app.DataPath()) && app.RecordExists());
  }
}
