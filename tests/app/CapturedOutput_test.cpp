// Runners that capture the uninstaller's output through a pipe or a file, whatever program
// they are, get its lines, in UTF-8.
#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "tests/support/RelocatedRuns.hpp"

using namespace testing_support;
using platform::ToUtf8;

// Runs the uninstaller in three ways, two read through a pipe and one redirected to a file, and
// expects the same lines from each. Every case has its own installation, which is listed first and
// removed afterwards, because the listing needs it still in place.
TEST(CapturedOutput, APipeOrAFileGivenAsStandardOutputGetsTheLines) {
  struct Case {
    const char* name;
    ProcessResult (*run)(const SampleInstallation&, const std::wstring& Switches);
  };
  const Case cases[] = {
      {"a pipe, from the install folder",
       [](const SampleInstallation& app, const std::wstring& switches) {
         return RunProcess(L"\"" + app.Uninstaller() + L"\" " + switches);
       }},
      {"a pipe, from elsewhere",
       [](const SampleInstallation& app, const std::wstring& switches) {
         // This copy does not lie in the install folder, so the report switch goes with it.
         return RunProcess(L"\"" + BuiltUninstaller() + L"\" " + app.ReportSwitch() + L" " + switches);
       }},
      {"a file, through cmd.exe",
       [](const SampleInstallation& app, const std::wstring& switches) {
         TempFolder folder(L"captured");
         ProcessResult result = RunCommand(L"\"" + app.Uninstaller() + L"\" " + switches + L" > \"" + (folder / L"out.txt") + L"\"");
         // The redirected lines are added to the result while the temporary folder still exists,
         // so the checks below read all cases alike.
         result.Output += ReadTextFile(folder / L"out.txt");
         return result;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateTemp temp;
    // A name beyond ASCII shows the encoding in the listed folder's line.
    SampleInstallation app({}, L"Sample \u00c4pp \u20ac");
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    const ProcessResult list = c.run(app, L"-list");
    EXPECT_EQ(list.ExitCode, 0u);
    // Matched only up to the bracket, so what follows in the line may vary.
    EXPECT_NE(list.Output.find("(!) Folder: " + ToUtf8(app.InstallPath()) + " ("), std::string::npos) << list.Output;

    const ProcessResult run = c.run(app, L"-silent");
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    // The whole output is compared, so an extra or missing line fails too.
    EXPECT_EQ(Lines(run.Output), app.SilentLines({kSucceededLine}));
    EXPECT_FALSE(app.RecordExists());
  }
}
