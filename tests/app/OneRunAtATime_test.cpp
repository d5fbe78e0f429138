// Two runs for one application at once, as when a deployment tool retries while an
// administrator also runs the uninstall: one uninstalls, the other refuses at once with
// Windows Installer's "another installation is in progress" and leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/core/Errors.hpp"
#include "tests/support/RelocatedRuns.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

constexpr DWORD kAnotherRun = 1618;

}  // namespace

TEST(OneRunAtATime, OfTwoRunsStartedTogetherOneUninstallsAndTheOtherRefuses) {
  struct Case {
    const char* name;
    bool relocated;  // the record's command, from the install folder; else the build's program
  };
  const Case cases[] = {{"from the install folder", true}, {"from elsewhere", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateTemp temp;
    // Enough files that the first run is still at work when the second has started.
    SampleInstallation app({L"--tree", L"4000,40,2,16"});
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    const std::wstring command = c.relocated ? QuietUninstallString(app)
                                             : L"\"" + BuiltUninstaller() + L"\" " + app.ReportSwitch() + L" -silent";
    ProcessResult runs[2];
    std::thread second([&] { runs[1] = RunCommand(command); });
    runs[0] = RunCommand(command);
    second.join();

    const int refused = runs[0].ExitCode == kAnotherRun ? 0 : 1;
    const ProcessResult& loser = runs[refused];
    const ProcessResult& winner = runs[1 - refused];
    EXPECT_EQ(loser.ExitCode, kAnotherRun) << loser.Output;
    EXPECT_EQ(winner.ExitCode, 0u) << winner.Output;
    EXPECT_EQ(Lines(loser.Output),
              std::vector<std::string>{"<!> Another uninstall of " + ToUtf8(app.Name()) + " is already running"});
    EXPECT_EQ(Lines(winner.Output).back(), "(!) Successfully uninstalled!") << winner.Output;

    EXPECT_FALSE(app.RecordExists());
    EXPECT_FALSE(Exists(app.DataPath()));
    EXPECT_FALSE(Exists(app.MenuShortcut()));
    EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the removal of the install folder", 20000));
    EXPECT_TRUE(PollUntil([&] { return temp.CopyFolders().empty(); }, "the removal of the copy's folder", 20000));
  }
}
