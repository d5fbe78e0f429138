// Start-up of the real uninstaller from cmd.exe: help, the command line, finding the report
// and where the log may lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/core/Handle.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

const char* const kNoReport = "<!> The uninstaller cannot start as there is no install report file avalabile";
const char* const kMismatch = "<!> The installer report version is mismatched. Installation cannot continue";


std::string UnreadableReport(const std::wstring& Path) {
  return ToUtf8(L"<!> The install report " + Path + L" cannot be read");
}

// Everything the installation had is still there.
testing::AssertionResult Untouched(const SampleInstallation& app) {
  for (const std::wstring& path : {app.Report(), app.Uninstaller(), app.DataPath(), app.MenuShortcut(),
                                   app.DesktopShortcut()})
    if (!Exists(path)) return testing::AssertionFailure() << ToUtf8(path) << " was removed";
  if (!app.RecordExists()) return testing::AssertionFailure() << "the uninstall record was removed";
  return testing::AssertionSuccess();
}

// An uninstaller copied into a folder of its own, so that "beside the executable" means that folder.
std::wstring CopyUninstallerTo(const TempFolder& folder) {
  const std::wstring copy = folder / L"uninstaller.exe";
  platform::CopyFileTo(BuiltUninstaller(), copy);
  return copy;
}

}  // namespace

// The help in the spellings callers use, whatever else the line holds, with or without a
// report: the help alone, status 0, nothing touched and no window (the run ends by itself).
TEST(StartUp, HelpInEverySpellingUninstallsNothing) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  TempFolder home(L"no report"), empty(L"empty");
  const std::wstring alone = CopyUninstallerTo(home);
  struct Case {
    std::wstring uninstaller, switches;
  };
  const Case cases[] = {
      {BuiltUninstaller(), app.ReportSwitch() + L" -help"}, {BuiltUninstaller(), app.ReportSwitch() + L" -silent -help"},
      {BuiltUninstaller(), app.ReportSwitch() + L" /help"}, {BuiltUninstaller(), app.ReportSwitch() + L" /S /?"},
      {BuiltUninstaller(), app.ReportSwitch() + L" -silent /?"},
      {BuiltUninstaller(), app.ReportSwitch() + L" -silent --help"}, {BuiltUninstaller(), app.ReportSwitch() + L" -?"},
      {BuiltUninstaller(), app.ReportSwitch() + L" /h"}, {BuiltUninstaller(), app.ReportSwitch() + L" -H"},
      {BuiltUninstaller(), app.ReportSwitch() + L" -log -HELP"}, {BuiltUninstaller(), app.ReportSwitch() + L" -slient /?"},
      {app.Uninstaller(), L"-silent /?"}, {alone, L"-help"}, {alone, L"/?"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.uninstaller + L" " + c.switches));
    const ProcessResult run = RunFromCmd(c.uninstaller, c.switches, empty.Path());
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_EQ(lines.size(), 16u) << run.Output;
    EXPECT_EQ(lines[0], "Available parameters:");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], std::string(24, '-'));
    EXPECT_EQ(lines[5], "-start -> Starts the uninstall as soon as the window opens");
    EXPECT_EQ(lines[11].rfind("-json -> With -list: ", 0), 0u) << lines[11];
    EXPECT_EQ(lines[13], "/norestart -> Accepted for deployment tools: the uninstaller never restarts Windows");
    EXPECT_EQ(lines[14].rfind("Exit status -> 0 uninstalled, 1 a step failed, 2 refused", 0), 0u) << lines[14];
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_TRUE(Untouched(app));
  }
}

// Switches as a hurried administrator types them: in any letter case, with a slash or a doubled
// dash, each does what it says; a misspelt one refuses before anything is done.
TEST(StartUp, SwitchesInTheSpellingsCallersUse) {
  enum class Outcome { Listed, DataKept, Removed, Unknown };
  struct Case {
    const wchar_t* switches;
    Outcome outcome;
  };
  const Case cases[] = {
      {L"-silent -List", Outcome::Listed},          {L"-silent /LIST", Outcome::Listed},
      {L"-silent --list", Outcome::Listed},         {L"/S -LIST", Outcome::Listed},
      {L"-silent -KeepAppData", Outcome::DataKept}, {L"/s /KEEPAPPDATA", Outcome::DataKept},
      {L"--silent --keepappdata", Outcome::DataKept}, {L"-silent /norestart", Outcome::Removed},
      {L"/NORESTART /S", Outcome::Removed},         {L"-slient", Outcome::Unknown},
      {L"-silent -keepapdata", Outcome::Unknown},   {L"/S /x", Outcome::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.switches));
    SampleInstallation app;
    ASSERT_TRUE(app.Created());
    const ProcessResult run = RunFromCmd(BuiltUninstaller(), std::wstring(c.switches) + L" " + app.ReportSwitch());
    const std::vector<std::string> lines = Lines(run.Output);
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    switch (c.outcome) {
      case Outcome::Listed:
        EXPECT_EQ(run.ExitCode, 0u) << run.Output;
        EXPECT_TRUE(has("(!) Uninstall type: list only, nothing is removed")) << run.Output;
        EXPECT_TRUE(Untouched(app));
        break;
      case Outcome::DataKept:
        EXPECT_EQ(run.ExitCode, 0u) << run.Output;
        EXPECT_FALSE(Exists(app.InstallPath()));
        EXPECT_TRUE(Exists(app.DataPath()));
        EXPECT_TRUE(has(kSucceededLine)) << run.Output;
        break;
      case Outcome::Removed:
        EXPECT_EQ(run.ExitCode, 0u) << run.Output;
        EXPECT_FALSE(Exists(app.InstallPath()));
        EXPECT_FALSE(Exists(app.DataPath()));
        EXPECT_FALSE(app.RecordExists());
        break;
      case Outcome::Unknown: {
        EXPECT_EQ(run.ExitCode, 2u);
        std::wstring word = c.switches;
        word = word.substr(word.rfind(L' ') + 1);
        if (word.front() == L'/') word.front() = L'-';
        EXPECT_EQ(lines, (std::vector<std::string>{ToUtf8(L"<!> Unknown switch " + word + L": -help lists the switches")}));
        EXPECT_TRUE(Untouched(app));
        break;
      }
    }
  }
}

TEST(StartUp, RefusesAMissingReportOrAnotherVersion) {
  TempFolder home(L"no report"), empty(L"empty");
  const ProcessResult none = RunFromCmd(CopyUninstallerTo(home), L"-silent", empty.Path());
  EXPECT_EQ(Lines(none.Output), (std::vector<std::string>{kNoReport}));
  EXPECT_EQ(none.ExitCode, 2u);

  for (const wchar_t* version : {L"1.0", L"1.0.0.0", L""}) {
    SCOPED_TRACE(ToUtf8(version));
    SampleInstallation app({L"--version", version});
    ASSERT_TRUE(app.Created());
    const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-silent " + app.ReportSwitch());
    EXPECT_EQ(Lines(run.Output), (std::vector<std::string>{kMismatch}));
    EXPECT_EQ(run.ExitCode, 2u);
    EXPECT_TRUE(Exists(app.InstallPath()));
  }
}

// Command lines as a careless administrator types them: each refuses with its line before
// anything else happens, also through the record's own uninstaller, which would relocate.
// The working folder holds another application's report, which none of them may fall back on.
TEST(StartUp, CommandLinesThatRemoveNothing) {
  SampleInstallation app, other;
  ASSERT_TRUE(app.Created() && other.Created());
  TempFolder work(L"work"), folder(L"a folder");
  platform::CopyFileTo(other.Report(), work / L"InstallReport.ini");
  const std::wstring missing = work / L"gone.ini";
  const std::string needsLog = "<!> -log needs a file name", needsReport = "<!> -r needs a file name";
  struct Case {
    std::wstring switches;
    std::string line;
  };
  const Case cases[] = {
      {L"-silent -log -list", needsLog},
      {L"-log -silent", needsLog},
      {L"-silent -log", needsLog},
      {L"-r -silent", needsReport},
      {L"/r /silent", needsReport},
      {L"-silent -r \"\"", needsReport},
      {L"-silent -r \"" + missing + L"\"", UnreadableReport(missing)},
      {L"-silent -r gone.ini", UnreadableReport(missing)},
      {L"-silent -r \"" + folder.Path() + L"\"", UnreadableReport(folder.Path())},
      {L"-silent -r \"" + work.Path() + L"\\\"", UnreadableReport(work.Path() + L"\\")},
  };
  for (const Case& c : cases) {
    for (const std::wstring& uninstaller : {BuiltUninstaller(), app.Uninstaller()}) {
      SCOPED_TRACE(ToUtf8(uninstaller + L" " + c.switches));
      const ProcessResult run = RunFromCmd(uninstaller, c.switches, work.Path());
      EXPECT_EQ(run.ExitCode, 2u);
      EXPECT_EQ(Lines(run.Output), (std::vector<std::string>{c.line}));
      EXPECT_TRUE(Untouched(app));
      EXPECT_TRUE(Untouched(other));
    }
  }
}

// A log inside a folder that the uninstall removes would be deleted while it is written.
TEST(StartUp, RefusesALogInsideAFolderThatIsRemoved) {
  struct Case {
    const char* name;
    std::wstring (*log)(const SampleInstallation&);  // as the command line names it
    const wchar_t* switches;
    const wchar_t* folder;  // the folder named in the refusal; none: the run goes ahead
    bool fromInstallFolder = false;  // the working folder
  };
  const auto inInstall = [](const SampleInstallation& a) { return a.InstallPath() + L"\\u.log"; };
  const auto inData = [](const SampleInstallation& a) { return a.DataPath() + L"\\u.log"; };
  const Case cases[] = {
      {"install folder", inInstall, L"-silent", L"install folder"},
      {"install subfolder", [](const SampleInstallation& a) { return a.InstallPath() + L"\\bin\\u.log"; }, L"-silent",
       L"install folder"},
      {"install folder in capitals",
       [](const SampleInstallation& a) {
         std::wstring path = a.InstallPath() + L"\\U.LOG";
         for (wchar_t& ch : path) ch = static_cast<wchar_t>(std::towupper(ch));
         return path;
       },
       L"-silent", L"install folder"},
      {"relative to the install folder", [](const SampleInstallation&) { return std::wstring(L"u.log"); }, L"-silent",
       L"install folder", true},
      {"data folder", inData, L"-silent", L"data folder"},
      // By its name the log lies in the data folder that stays; the link leads into the install folder.
      {"install folder through a link",
       [](const SampleInstallation& a) {
         const std::wstring link = a.DataPath() + L"\\to install";
         return MakeFolderLink(link, a.InstallPath()) ? link + L"\\u.log" : std::wstring(L"no link");
       },
       L"-silent -keepappdata", L"install folder"},
      {"data folder kept", inData, L"-silent -keepappdata", nullptr},
      {"a dry run removes nothing", inInstall, L"-list", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleInstallation app;
    ASSERT_TRUE(app.Created());
    const std::wstring log = c.log(app);
    const std::wstring logFile = c.fromInstallFolder ? app.InstallPath() + L"\\" + log : log;
    const bool lists = std::wstring(c.switches) == L"-list";
    // The record's uninstaller too, which would relocate first; one uninstall is enough.
    for (const std::wstring& uninstaller : {BuiltUninstaller(), app.Uninstaller()}) {
      if (!c.folder && !lists && uninstaller != BuiltUninstaller()) continue;
      const ProcessResult run =
          RunFromCmd(uninstaller, std::wstring(c.switches) + L" -log \"" + log + L"\" " + app.ReportSwitch(),
                     c.fromInstallFolder ? app.InstallPath() : L"");
      if (!c.folder) {
        EXPECT_EQ(run.ExitCode, 0u) << run.Output;
        EXPECT_EQ(Exists(app.InstallPath()), lists);
        const std::string written = ReadTextFile(logFile);
        EXPECT_NE(written.find(", status 0\r\n"), std::string::npos) << written;
        // The log names what the run removes, as the console does.
        const std::string target = ToUtf8(L"] Uninstalling " + app.Name() + L" from " + app.InstallPath() + L"\r\n");
        EXPECT_EQ(written.find(target) != std::string::npos, !lists) << written;
        continue;
      }
      EXPECT_EQ(run.ExitCode, 2u);
      // Refused before it was opened: it was never made.
      EXPECT_FALSE(Exists(logFile));
      const std::vector<std::string> lines = Lines(run.Output);
      ASSERT_EQ(lines.size(), 1u) << run.Output;
      EXPECT_EQ(lines[0].rfind("<!> The log file \"", 0), 0u) << lines[0];
      EXPECT_NE(lines[0].find(ToUtf8(std::wstring(L"\" lies in the ") + c.folder + L", which the uninstall removes")),
                std::string::npos)
          << lines[0];
      EXPECT_TRUE(Untouched(app));
    }
    RemoveFolderLink(app.DataPath() + L"\\to install");  // Wine cannot; a later run would find it
  }
}

TEST(StartUp, FindsTheReport) {
  // A report beside the executable wins over the working folder's.
  {
    SampleInstallation beside, other;
    ASSERT_TRUE(beside.Created() && other.Created());
    TempFolder home(L"home"), work(L"work");
    const std::wstring exe = CopyUninstallerTo(home);
    platform::CopyFileTo(beside.Report(), home / L"InstallReport.ini");
    platform::CopyFileTo(other.Report(), work / L"InstallReport.ini");
    EXPECT_EQ(Lines(RunFromCmd(exe, L"-silent", work.Path()).Output), beside.SilentLines({kSucceededLine}));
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
    const bool firstUsed = last == L"a-InstallReport.ini";
    EXPECT_EQ(Lines(RunFromCmd(exe, L"-silent", work.Path()).Output),
              (firstUsed ? first : second).SilentLines({kSucceededLine}));
    EXPECT_EQ(Exists(first.InstallPath()), !firstUsed);
    EXPECT_EQ(Exists(second.InstallPath()), firstUsed);
  }
}

// Reports read as they are meant: UTF-16 text, and an empty data path for an application
// without a data folder.
TEST(StartUp, ReadsTheFormsThatAReportTakes) {
  for (const wchar_t* option : {L"--utf16", L"--no-data"}) {
    SCOPED_TRACE(ToUtf8(option));
    SampleInstallation app({option});
    ASSERT_TRUE(app.Created());
    EXPECT_EQ(Lines(RunFromCmd(BuiltUninstaller(), L"-silent " + app.ReportSwitch()).Output),
              app.SilentLines({kSucceededLine}));
    EXPECT_FALSE(Exists(app.InstallPath()));
  }
}
