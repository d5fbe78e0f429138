// The exit status that a deployment tool reads: one table of what happened, from cmd.exe and
// from the wizard, each through a direct run and through the record's own command (the
// uninstaller in the install folder, which relocates). Runs alone: it types keys into the
// wizard, and it makes the uninstaller schedule files for the restart (put back afterwards).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "tests/support/RegistryTestSupport.hpp"
#include "tests/support/SampleInstallation.hpp"
#include "tests/support/RunningApplication.hpp"
#include "tests/support/WizardWindow.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

// The hand-over from the copy to the first process carries one byte of the status: the
// relocated run is checked for the statuses that fit in it.
bool Relayed(DWORD Status) { return Status < 256; }

// What a case sets up around the installation, kept until its run has ended.
struct Situation {
  platform::UniqueFileHandle Held;  // a file of the install folder held open
  std::unique_ptr<RunningApplication> Running;
};

void HoldAFile(SampleInstallation& App, Situation& S) {
  S.Held.reset(CreateFileW((App.InstallPath() + L"\\bin\\engine.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(S.Held);
}
void LockTheShortcut(SampleInstallation& App, Situation&) {
  ASSERT_TRUE(SetFileAttributesW(App.MenuShortcut().c_str(), FILE_ATTRIBUTE_READONLY));
}
void AnotherReportVersion(SampleInstallation& App, Situation&) {
  WritePrivateProfileStringW(L"Report", L"Report Version", L"0.9.0", App.Report().c_str());
}
void RunTheApplication(SampleInstallation& App, Situation& S) {
  S.Running = std::make_unique<RunningApplication>(App.InstallPath(), App.Name() + L".exe");
  ASSERT_TRUE(S.Running->Started());
}

void PressNavigation(const WizardWindow& Wizard) {
  const POINT button = Wizard.NavigationButton();
  Wizard.Click(button.x, button.y);
}
// Page 3 stands for about three seconds: the log, read far quicker than the screen, says when
// the uninstall has started.
void AwaitTheUninstall(const std::wstring& Log) {
  ASSERT_TRUE(PollUntil(
      [&] { return ReadTextFile(Log).find("Wizard: uninstall started") != std::string::npos; },
      "the uninstall's start in the log"));
}

void EscapeOnWelcome(WizardWindow& W, const std::wstring&) {
  ASSERT_TRUE(W.WaitForPage(1));
  W.Key("Escape");
}
void CloseBoxOnWelcome(WizardWindow& W, const std::wstring&) {
  ASSERT_TRUE(W.WaitForPage(1));
  W.CloseCommand();
}
void AltF4OnProcesses(WizardWindow& W, const std::wstring&) {
  ASSERT_TRUE(W.WaitForPage(1));
  PressNavigation(W);
  ASSERT_TRUE(W.WaitForPage(2));
  W.Key("alt+F4");
}
void AltF4DuringUninstall(WizardWindow& W, const std::wstring& Log) {
  ASSERT_TRUE(W.WaitForPage(1));
  PressNavigation(W);
  AwaitTheUninstall(Log);
  W.Key("alt+F4");
}
void CloseBoxDuringUninstall(WizardWindow& W, const std::wstring& Log) {
  ASSERT_TRUE(W.WaitForPage(1));
  PressNavigation(W);
  AwaitTheUninstall(Log);
  W.CloseCommand();
}
void UninstallAndClose(WizardWindow& W, const std::wstring&) {
  ASSERT_TRUE(W.WaitForPage(1));
  PressNavigation(W);
  ASSERT_TRUE(W.WaitForPage(4));
  W.SaveShot(BinPath(L"") + L"..\\wizard-page4-restart.png");  // for a look at the note
  EXPECT_GT(wizard::InkIn(W.Shot(), wizard::kRestartNote), 50) << "no line about the restart on the success page";
  PressNavigation(W);
}

struct StatusCase {
  const char* What;
  void (*Prepare)(SampleInstallation&, Situation&);  // null: the installation as made
  void (*Drive)(WizardWindow&, const std::wstring& Log);  // null: a silent run from cmd.exe
  DWORD Status;
  bool Removed;  // the uninstall record is gone
  // A silent run's console lines that must appear in this order, the last one last; a
  // windowed run's log lines that must appear.
  std::vector<std::string> Lines;
};

const std::string kType = "(!) Uninstall type: silent";
const std::string kSuccess = "(!) Successfully uninstalled!";
const std::string kRestart = "(!) Some files are in use: they will be removed when Windows restarts";
const std::string kClosedEarly = "Wizard: closed during the uninstall, the remaining steps run now";

const StatusCase kCases[] = {
    {"success", nullptr, nullptr, 0, true, {kType, kSuccess}},
    // A failed run keeps the record, whose command finishes it.
    {"a failed step", LockTheShortcut, nullptr, 1, false, {kType, "<!> Error: an error occurred"}},
    {"refused", AnotherReportVersion, nullptr, 2, false,
     {"<!> The installer report version is mismatched. Installation cannot continue"}},
    {"restart needed", HoldAFile, nullptr, 3010, true, {kType, kRestart, kSuccess}},
    {"cancelled on page 1 with Esc", nullptr, EscapeOnWelcome, 1602, false, {}},
    {"cancelled on page 1 with the close box", nullptr, CloseBoxOnWelcome, 1602, false, {}},
    {"cancelled on page 2 with Alt+F4", RunTheApplication, AltF4OnProcesses, 1602, false, {}},
    {"closed during page 3 with Alt+F4", nullptr, AltF4DuringUninstall, 0, true, {kClosedEarly}},
    {"closed during page 3 with the close box", nullptr, CloseBoxDuringUninstall, 0, true, {kClosedEarly}},
    {"restart needed in the wizard", HoldAFile, UninstallAndClose, 3010, true, {}},
};

// Expected appear in Lines in this order, and the last of them is the last line.
testing::AssertionResult InOrderAndLast(const std::vector<std::string>& Lines, const std::vector<std::string>& Expected) {
  size_t at = 0;
  for (const std::string& line : Lines)
    if (at < Expected.size() && line == Expected[at]) ++at;
  std::string all;
  for (const std::string& line : Lines) all += "\n  " + line;
  if (at < Expected.size()) return testing::AssertionFailure() << "no \"" << Expected[at] << "\" in order in:" << all;
  if (!Expected.empty() && Lines.back() != Expected.back())
    return testing::AssertionFailure() << "\"" << Expected.back() << "\" is not the last line:" << all;
  return testing::AssertionSuccess();
}

testing::AssertionResult Logged(const std::wstring& Log, const std::string& Line) {
  for (const std::string& l : Lines(ReadTextFile(Log)))
    if (l.ends_with(Line)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the log has no \"" << Line << "\"";
}

}  // namespace

TEST(ExitStatus, TellsTheCallerWhatHappened) {
  const test::PendingFileOperations pending;
  for (const StatusCase& c : kCases) {
    for (const bool relocated : {false, true}) {
      if (relocated && !Relayed(c.Status)) continue;
      SCOPED_TRACE(std::string(c.What) + (relocated ? ", relocated" : ", direct"));
      SampleInstallation app;
      ASSERT_TRUE(app.Created()) << app.ToolOutput();
      Situation situation;
      if (c.Prepare) c.Prepare(app, situation);
      if (testing::Test::HasFatalFailure()) return;
      const TempFolder logs(L"logs");
      const std::wstring log = logs / L"u.log";
      // The record's command runs the uninstaller in the install folder with no report named.
      const std::wstring program = relocated ? app.Uninstaller() : BuiltUninstaller();
      const std::wstring report = relocated ? L"" : app.ReportSwitch() + L" ";
      DWORD status = 99;
      // Kept to the end of the case: a relocated copy still at work would be ended with it.
      std::optional<WizardWindow> wizard;
      if (!c.Drive) {
        const ProcessResult run = RunFromCmd(program, report + L"-silent -log \"" + log + L"\"");
        status = run.ExitCode;
        EXPECT_TRUE(InOrderAndLast(Lines(run.Output), c.Lines));
      } else {
        wizard.emplace(report + L"-log \"" + log + L"\"", app.Name() + L" Uninstaller", program);
        ASSERT_TRUE(wizard->Opened());
        c.Drive(*wizard, log);
        EXPECT_TRUE(wizard->WaitForStartedExit(kWaitMs, &status)) << "the wizard did not end";
        for (const std::string& line : c.Lines) EXPECT_TRUE(Logged(log, line));
      }
      EXPECT_EQ(status, c.Status);
      // The log ends with the one summary of the run; in a relocated run the copy's, written
      // once the first process has ended and its file is gone.
      const int summaries = 1;
      std::vector<std::string> logged;
      ASSERT_TRUE(PollUntil(
          [&] {
            logged = Lines(ReadTextFile(log));
            int n = 0;
            for (const std::string& line : logged) n += line.find("] Finished: ") != std::string::npos ? 1 : 0;
            return n == summaries;
          },
          std::to_string(summaries) + " summary lines in the log"))
          << ReadTextFile(log);
      EXPECT_TRUE(logged.back().ends_with(std::string(", restart needed ") + (c.Status == 3010 ? "yes" : "no") +
                                          ", status " + std::to_string(c.Status)))
          << logged.back();
      EXPECT_EQ(!app.RecordExists(), c.Removed);
      EXPECT_EQ(!Exists(app.MenuShortcut()) && !Exists(app.DataPath()), c.Removed && c.Status != 1);
    }
  }
}
