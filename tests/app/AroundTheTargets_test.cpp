// Nothing around the targets goes: what lies inside the install folder but belongs to someone
// else, the report a relocated copy acts on, the report a record's uninstaller falls back on,
// the folder its first uninstaller is deleted from, and protected folders by another name.
// Each through the real uninstaller.exe from cmd.exe, also through the record's relocated run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "tests/support/RelocatedRuns.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

bool HasLine(const ProcessResult& Run, const std::string& Line) {
  const std::vector<std::string> lines = Lines(Run.Output);
  return std::find(lines.begin(), lines.end(), Line) != lines.end();
}

// Both ways a caller starts an uninstall: the built program naming the report, and the
// record's own uninstaller, which relocates first.
std::vector<std::wstring> BothWays(const SampleInstallation& App) {
  return {L"\"" + BuiltUninstaller() + L"\" " + App.ReportSwitch(), L"\"" + App.Uninstaller() + L"\""};
}

}  // namespace

// "-keepappdata" keeps a data folder that lies inside the install folder whole; the rest of
// the install folder goes around it.
TEST(AroundTheTargets, AKeptDataFolderInsideTheInstallFolderStaysWhole) {
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "named report" : "the record's uninstaller");
    const std::wstring name = UniqueName(L"Inner Data");
    const std::wstring install = KnownFolder(FOLDERID_ProgramFiles) + L"\\" + name;
    SampleInstallation app({}, L"Inner Data", install, install + L"\\user data");
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    const TempFolder logs(L"logs");
    const ProcessResult run = RunCommand(BothWays(app)[way] + L" -silent -keepappdata -log \"" + (logs / L"u.log") + L"\"");
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    EXPECT_TRUE(HasLine(run, kSucceededLine)) << run.Output;
    for (const wchar_t* file : {L"\\settings.ini", L"\\cache\\cache.bin"})
      EXPECT_TRUE(Exists(app.DataPath() + file)) << ToUtf8(file);
    for (const wchar_t* file : {L"\\readme.txt", L"\\bin\\engine.dll", L"\\resources\\lang\\en.ini"})
      EXPECT_FALSE(Exists(app.InstallPath() + file)) << ToUtf8(file);
    EXPECT_FALSE(app.RecordExists());
    const std::string log = ReadTextFile(logs / L"u.log");
    EXPECT_NE(log.find(ToUtf8(L"Kept \"" + app.DataPath() + L"\": the data folder, which this uninstall keeps")),
              std::string::npos)
        << log;
  }
}

// Another application installed inside this one's folder keeps its files and its record,
// however it is known: by the report its installer left there, by its uninstall record, or both.
TEST(AroundTheTargets, AnApplicationInstalledInsideAnotherStaysWhole) {
  enum class Known { ByBoth, ByReport, ByRecord };
  for (const Known known : {Known::ByBoth, Known::ByReport, Known::ByRecord}) {
    SCOPED_TRACE(known == Known::ByBoth ? "report and record" : known == Known::ByReport ? "report" : "record");
    SampleInstallation outer;
    ASSERT_TRUE(outer.Created()) << outer.ToolOutput();
    const std::wstring innerName = UniqueName(L"Plug-in");
    SampleInstallation inner(known == Known::ByReport ? std::vector<std::wstring>{L"--no-record"}
                                                      : std::vector<std::wstring>{},
                             L"Plug-in", outer.InstallPath() + L"\\plugins\\" + innerName, L"");
    ASSERT_TRUE(inner.Created()) << inner.ToolOutput();
    if (known == Known::ByRecord) {
      ASSERT_TRUE(DeleteFileW(inner.Report().c_str()));
    }
    const ProcessResult run = RunCommand(L"\"" + outer.Uninstaller() + L"\" -silent");
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    for (const wchar_t* file : {L"\\readme.txt", L"\\bin\\engine.dll", L"\\bin\\plugins\\codec.dll", L"\\uninstaller.exe"})
      EXPECT_TRUE(Exists(inner.InstallPath() + file)) << ToUtf8(file);
    EXPECT_EQ(inner.RecordExists(), known != Known::ByReport);
    EXPECT_FALSE(outer.RecordExists());
    EXPECT_FALSE(Exists(outer.InstallPath() + L"\\readme.txt"));
    EXPECT_FALSE(Exists(outer.InstallPath() + L"\\bin"));
    EXPECT_TRUE(HasLine(run, ToUtf8(L"(!) Kept \"" + inner.InstallPath() + L"\": the install folder of \"" + inner.Name() +
                                    L"\", installed inside this one")))
        << run.Output;
  }
}

// The record's uninstaller whose report is gone must not take another application's report
// from the working folder: that would uninstall the other application.
TEST(AroundTheTargets, TheRecordsUninstallerTakesNoOtherApplicationsReport) {
  SampleInstallation app, other;
  ASSERT_TRUE(app.Created() && other.Created());
  const TempFolder work(L"work");
  platform::CopyFileTo(other.Report(), work / L"InstallReport.ini");
  ASSERT_TRUE(DeleteFileW(app.Report().c_str()));
  const ProcessResult run = RunFromCmd(app.Uninstaller(), L"-silent", work.Path());
  EXPECT_EQ(run.ExitCode, 2u) << run.Output;
  EXPECT_EQ(Lines(run.Output), (std::vector<std::string>{ToUtf8(L"<!> The install report " + (work / L"InstallReport.ini") +
                                                                 L" belongs to " + other.Name() + L" in " +
                                                                 other.InstallPath())}));
  for (const SampleInstallation* untouched : {&app, &other}) {
    EXPECT_TRUE(Exists(untouched->Uninstaller()));
    EXPECT_TRUE(Exists(untouched->DataPath()));
    EXPECT_TRUE(Exists(untouched->MenuShortcut()));
    EXPECT_TRUE(untouched->RecordExists());
  }
  EXPECT_TRUE(Exists(other.Report()));
}

// The report rewritten while the first process starts its copy: the copy acts on the report
// that its first process checked, or on none, never on the new text.
TEST(AroundTheTargets, TheCopyActsOnTheReportItsFirstProcessChecked) {
  int refused = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    PrivateTemp temp;
    SampleInstallation app;
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    const TempFolder decoy(L"decoy");
    WriteTextFile(decoy / L"precious.txt", "keep me\r\n");
    std::atomic<bool> stop{false}, rewritten{false};
    // As soon as the copy's private folder appears, the report names the decoy as data folder.
    std::thread watcher([&] {
      const ULONGLONG deadline = GetTickCount64() + 60000;
      while (!stop && GetTickCount64() < deadline) {
        if (!temp.CopyFolders().empty()) {
          WritePrivateProfileStringW(L"Application", L"Data Path", decoy.Path().c_str(), app.Report().c_str());
          rewritten = true;
          return;
        }
      }
    });
    const ProcessResult run = RunCommand(L"\"" + app.Uninstaller() + L"\" -silent");
    stop = true;
    watcher.join();
    EXPECT_TRUE(rewritten) << "the watcher never saw the copy's folder";
    EXPECT_TRUE(Exists(decoy / L"precious.txt")) << run.Output;
    EXPECT_TRUE(run.ExitCode == 0 || run.ExitCode == 2) << run.ExitCode << run.Output;
    if (run.ExitCode == 2) {
      ++refused;
      EXPECT_TRUE(HasLine(run, ToUtf8(L"<!> The install report " + app.Report() +
                                      L" changed while the uninstaller restarted from its temporary copy")))
          << run.Output;
      EXPECT_TRUE(app.RecordExists());
    }
  }
  EXPECT_GE(refused, 1) << "no round rewrote the report before the copy read it";
}

// The install folder swapped for a link once only the first uninstaller is left in it: the
// file of the same name behind the link stays.
TEST(AroundTheTargets, TheFirstUninstallerIsNotDeletedThroughALink) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created()) << app.ToolOutput();
  const TempFolder decoy(L"decoy"), logs(L"logs");
  WriteTextFile(decoy / L"uninstaller.exe", "not this uninstall's\r\n");
  const std::wstring away = app.InstallPath() + L" away";
  {
    // Held (without delete sharing) so that the copy has to wait for it after the first
    // process has ended, while the folder is swapped.
    platform::UniqueFileHandle held(CreateFileW(app.Uninstaller().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    const ProcessResult run = RunCommand(L"\"" + app.Uninstaller() + L"\" -silent -log \"" + (logs / L"u.log") + L"\"");
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    ASSERT_TRUE(SwapForLink(app.InstallPath(), away, decoy.Path()));
  }
  EXPECT_TRUE(PollUntil([&] { return ReadTextFile(logs / L"u.log").find("The first uninstaller \"") != std::string::npos; },
                        "the copy's word on the first uninstaller", 30000))
      << ReadTextFile(logs / L"u.log");
  EXPECT_TRUE(Exists(decoy / L"uninstaller.exe"));
  EXPECT_TRUE(RemoveFolderLink(app.InstallPath()));
  try {
    platform::DeleteDirectoryTree(away);
  } catch (const platform::Exception&) {
  }
}

// A protected folder named through another spelling, here a second drive letter that leads to
// the same drive (on Windows also a subst or mapped drive) or an administrative share: refused
// at start-up, before anything is removed.
TEST(AroundTheTargets, AProtectedFolderByAnotherNameIsRefused) {
  const std::wstring roaming = KnownFolder(FOLDERID_RoamingAppData), profile = KnownFolder(FOLDERID_Profile);
  const auto otherDrive = [](const std::wstring& Path) {
    std::wstring unix = UnixPath(Path);
    std::replace(unix.begin(), unix.end(), L'/', L'\\');
    // The drive's own folder, not the link to it that the prefix names it by: no link on the
    // way, so only the folder's identity can tell.
    const std::wstring byLink = L"\\dosdevices\\c:";
    if (const size_t link = unix.find(byLink); link != std::wstring::npos) unix.replace(link, byLink.size(), L"\\drive_c");
    return unix.empty() ? std::wstring() : L"Z:" + unix;
  };
  if (otherDrive(roaming).empty()) GTEST_SKIP() << "no second drive letter for the same folders";
  const std::wstring cases[] = {otherDrive(roaming), otherDrive(profile), L"\\\\?\\" + otherDrive(roaming),
                                L"\\\\localhost\\C$\\" + roaming.substr(3)};
  for (const std::wstring& data : cases) {
    SCOPED_TRACE(ToUtf8(data));
    SampleInstallation app;
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    WritePrivateProfileStringW(L"Application", L"Data Path", data.c_str(), app.Report().c_str());
    for (const std::wstring& way : BothWays(app)) {
      const ProcessResult run = RunCommand(way + L" -silent");
      EXPECT_EQ(run.ExitCode, 2u) << run.Output;
      EXPECT_EQ(Lines(run.Output),
                (std::vector<std::string>{ToUtf8(L"<!> The install report names a folder that cannot be removed safely: \"" +
                                                 data + L"\"")}));
      EXPECT_TRUE(Exists(app.Uninstaller()) && Exists(app.MenuShortcut()) && Exists(app.InstallPath() + L"\\readme.txt"));
      EXPECT_TRUE(app.RecordExists());
      EXPECT_TRUE(Exists(roaming) && Exists(profile));
    }
  }
}
