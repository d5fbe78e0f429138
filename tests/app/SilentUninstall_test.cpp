// The silent uninstall, run for real from cmd.exe against sample installations.
#include <windows.h>
#include <tlhelp32.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/ScopeExit.hpp"
#include "platform/system/Registry.hpp"
#include "tests/support/RunningApplication.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

// Runs the built uninstaller, not the copy inside the installation, so it is the report switch
// that ties the run to this sample. The switches under test follow it on the command line.
ProcessResult Uninstall(const SampleInstallation& app, const std::wstring& switches = L"-silent") {
  return RunFromCmd(BuiltUninstaller(), app.ReportSwitch() + L" " + switches);
}

// One flag for each trace of an installation, true while it still exists. WhatIsLeft fills the
// struct by position, so its values must keep the order of the members.
struct Left {
  bool install, data, menu, desktop, record;
};
Left WhatIsLeft(const SampleInstallation& app) {
  return {Exists(app.InstallPath()), Exists(app.DataPath()), Exists(app.MenuShortcut()),
          Exists(app.DesktopShortcut()), app.RecordExists()};
}

}  // namespace

TEST(SilentUninstall, RemovesEverythingTheReportNamesAndSaysSo) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created()) << app.ToolOutput();
  const Left before = WhatIsLeft(app);
  // Without this check the test would also pass for a sample that never had a shortcut or a record
  // to remove.
  ASSERT_TRUE(before.install && before.data && before.menu && before.desktop && before.record);

  const ProcessResult run = Uninstall(app);
  EXPECT_EQ(Lines(run.Output), app.SilentLines({kSucceededLine}));
  EXPECT_EQ(run.ExitCode, 0u);
  const Left after = WhatIsLeft(app);
  EXPECT_FALSE(after.install);
  EXPECT_FALSE(after.data);
  EXPECT_FALSE(after.menu);
  EXPECT_FALSE(after.desktop);
  EXPECT_FALSE(after.record);
}

TEST(SilentUninstall, SwitchFormsAndTheDataFolder) {
  struct Case {
    const wchar_t* switches;
    bool dataKept;
  };
  // -keepappdata stands on either side of -silent, so the order of the switches must not matter.
  // The data folder outlives the run in just those two cases.
  const Case cases[] = {
      {L"-silent", false},
      {L"/silent", false},
      {L"-keepappdata -silent", true},
      {L"-silent -keepappdata", true},
      {L"-start -silent", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.switches));
    // A fresh installation for each case, since every run here removes the one it is given.
    SampleInstallation app;
    ASSERT_TRUE(app.Created());
    const ProcessResult run = Uninstall(app, c.switches);
    const std::vector<std::string> lines = Lines(run.Output);
    // Stops the test before back() is called on an empty vector, which would be undefined
    // behaviour.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kSucceededLine);
    EXPECT_FALSE(Exists(app.InstallPath()));
    EXPECT_EQ(Exists(app.DataPath()), c.dataKept);
  }
}

TEST(SilentUninstall, ShortcutFlagsDecideWhichShortcutsGo) {
  // The flags are text, because the cases also cover values that are no integers and keys that are
  // missing. The two booleans say which shortcut must still exist after the run.
  struct Case {
    const wchar_t *menu, *desktop;
    bool menuLeft, desktopLeft;
  };
  const Case cases[] = {
      {L"1", L"0", false, true},
      {L"0x1", L"0x1", false, false},
      {L"true", L"1", true, false},  // not an integer: counts as not created
      {L"", L"", true, true},        // keys missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(std::wstring(c.menu) + L"/" + c.desktop));
    // Both shortcuts are put on disk whatever the flags say. In the case 1 and 0 the desktop
    // shortcut therefore exists although its flag denies it, and it must survive.
    SampleInstallation app({L"--menu", c.menu, L"--desktop", c.desktop, L"--shortcuts", L"all"});
    ASSERT_TRUE(app.Created());
    const ProcessResult run = Uninstall(app);
    // A shortcut left alone because of its flag is no failure: the run still ends with the success
    // line.
    EXPECT_EQ(Lines(run.Output), app.SilentLines({kSucceededLine}));
    EXPECT_EQ(Exists(app.MenuShortcut()), c.menuLeft);
    EXPECT_EQ(Exists(app.DesktopShortcut()), c.desktopLeft);
  }
  // With --no-config the outcome is that of the case with both keys missing: both shortcuts stay
  // and the run succeeds.
  SampleInstallation noConfig({L"--no-config", L"--shortcuts", L"all"});
  ASSERT_TRUE(noConfig.Created());
  EXPECT_EQ(Lines(Uninstall(noConfig).Output), noConfig.SilentLines({kSucceededLine}));
  EXPECT_TRUE(Exists(noConfig.MenuShortcut()));
  EXPECT_TRUE(Exists(noConfig.DesktopShortcut()));
}

// A failed step is reported; the others still run, but a failed run keeps the means to finish
// it: the install folder's report and uninstaller, and the record that names them.
TEST(SilentUninstall, AFailedStepKeepsWhatTheRecordsCommandNeeds) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_READONLY);
  const ProcessResult run = Uninstall(app);
  EXPECT_EQ(Lines(run.Output), app.SilentLines({kFailedLine}));
  EXPECT_EQ(run.ExitCode, 1u);
  EXPECT_TRUE(Exists(app.MenuShortcut()));
  EXPECT_TRUE(Exists(app.DesktopShortcut()));  // the rest of the shortcut step is skipped
  EXPECT_FALSE(Exists(app.InstallPath() + L"\\bin"));  // later steps still run
  EXPECT_FALSE(Exists(app.DataPath()));
  EXPECT_TRUE(Exists(app.Report()));
  EXPECT_TRUE(Exists(app.Uninstaller()));
  EXPECT_TRUE(app.RecordExists());

  SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_NORMAL);
  const ProcessResult again = RunCommand(L"\"" + app.Uninstaller() + L"\" -silent");
  EXPECT_EQ(again.ExitCode, 0u) << again.Output;
  EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the install folder to go", 30000));
  EXPECT_FALSE(Exists(app.MenuShortcut()));
  EXPECT_FALSE(app.RecordExists());
}

// A silent run has no page to ask on: the application running from the install folder is
// asked to close, as if its window were closed, and the uninstall goes on once it has.
TEST(SilentUninstall, TheRunningApplicationIsAskedToClose) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  RunningApplication running(app.InstallPath(), app.Name() + L".exe");
  ASSERT_TRUE(running.Started());
  const TempFolder logs(L"logs");
  const ProcessResult run =
      RunFromCmd(BuiltUninstaller(), app.ReportSwitch() + L" -silent -log \"" + (logs / L"u.log") + L"\"");
  EXPECT_EQ(run.ExitCode, 0u) << run.Output;
  EXPECT_EQ(Lines(run.Output), app.SilentLines({kSucceededLine}));
  ASSERT_TRUE(running.Ended(5000));
  EXPECT_EQ(running.ExitCode(), 0u);  // it closed itself
  EXPECT_FALSE(Exists(app.InstallPath()));
  const std::string log = ReadTextFile(logs / L"u.log");
  const std::string process = ToUtf8(L"Process \"" + app.InstallPath() + L"\\" + app.Name() + L".exe\"");
  EXPECT_NE(log.find(process), std::string::npos) << log;
  EXPECT_NE(log.find("): closed\r\n"), std::string::npos) << log;
}

TEST(SilentUninstall, PathsLongerThanMaxPathAreDeleted) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  // Each round adds 44 characters, so an install path of 60 grows to 324 in six rounds, well past
  // MAX_PATH (260). Each single folder name has 43 characters and stays within the file system's
  // limit for one name.
  std::wstring deep = app.InstallPath();
  while (deep.size() < 300) deep += L"\\a-rather-long-folder-name-to-pass-the-limit";
  WriteTextFile(deep + L"\\deep.txt", "deep");
  // Proves that the long path was really created; otherwise the run would succeed without having
  // met one.
  ASSERT_TRUE(Exists(deep + L"\\deep.txt"));
  EXPECT_EQ(Lines(Uninstall(app).Output), app.SilentLines({kSucceededLine}));
  EXPECT_FALSE(Exists(app.InstallPath()));
}

TEST(SilentUninstall, NamesWithPathSeparatorsNameNoShortcutAndNoKey) {
  // A report naming "<dir>\<name>" must not reach a shortcut or key outside its own.
  TempFolder decoy(L"decoy");
  const std::wstring outer = UniqueName(L"Outer");
  // KEY_WOW64_64KEY selects the 64-bit view of the registry, so that a 32-bit build of the tests
  // is not redirected to another key.
  platform::TRegistry reg(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  const std::wstring uninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  ASSERT_TRUE(reg.CreateKey(uninstall + outer + L"\\Inner"));
  const std::wstring programs = KnownFolder(FOLDERID_Programs);
  // The decoy link lies one level above the Programs folder, which is where "..\<outer>" leads if
  // the name is simply appended to that folder.
  const std::wstring startMenuLink = platform::ExtractFilePath(programs) + outer + L".lnk";
  WriteTextFile(startMenuLink, "decoy");

  // The first name aims at the decoy key and the second at the decoy link. The last two are the
  // relative names of a parent folder and of the folder itself.
  for (const std::wstring& name : {outer + L"\\Inner", L"..\\" + outer, std::wstring(L".."), std::wstring(L".")}) {
    SCOPED_TRACE(ToUtf8(name));
    SampleInstallation app({L"--no-record", L"--shortcuts", L"none"});
    ASSERT_TRUE(app.Created());
    // Rewrite the report's name; the rest of the installation is unchanged.
    WritePrivateProfileStringW(L"Application", L"Name", name.c_str(), app.Report().c_str());
    const ProcessResult run = Uninstall(app);
    // The expected lines carry the rewritten name. The run still succeeds: a name that leads to no
    // shortcut and no key is not an error.
    EXPECT_EQ(Lines(run.Output), SilentLines(name, app.InstallPath(), {kSucceededLine}));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, uninstall + outer + L"\\Inner"));
    EXPECT_TRUE(Exists(startMenuLink));
    EXPECT_FALSE(Exists(app.InstallPath()));
  }
  // The decoys lie in the machine's real registry and Start Menu, so the test takes them away
  // itself.
  reg.DeleteKey(uninstall + outer);
  DeleteFileW(startMenuLink.c_str());
}

TEST(SilentUninstall, NeverFollowsALinkOutOfTheTree) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  TempFolder outside(L"link target");
  WriteTextFile(outside / L"precious.txt", "keep me");
  WriteTextFile(outside / L"nested\\deeper.txt", "keep me too");
  ASSERT_TRUE(MakeFolderLink(app.InstallPath() + L"\\bin\\linked", outside.Path()));
  // Reading the file through the link shows that the link works; with a dead link, the survival of
  // the target's files would prove nothing.
  ASSERT_TRUE(Exists(app.InstallPath() + L"\\bin\\linked\\precious.txt"));

  const ProcessResult run = Uninstall(app);
  EXPECT_EQ(ReadTextFile(outside / L"precious.txt"), "keep me");
  EXPECT_EQ(ReadTextFile(outside / L"nested\\deeper.txt"), "keep me too");
  EXPECT_FALSE(Exists(app.InstallPath() + L"\\readme.txt"));
  // This file lies beside the link, so meeting a link must not end the deletion of its neighbours.
  EXPECT_FALSE(Exists(app.InstallPath() + L"\\bin\\engine.dll"));
  // Windows removes the link itself. Wine cannot without following it: there the link (and its
  // folders) stay, and the run fails naming it.
  const std::wstring link = app.InstallPath() + L"\\bin\\linked";
  if (!Exists(link)) {
    EXPECT_EQ(Lines(run.Output), app.SilentLines({kSucceededLine}));
    return;
  }
  EXPECT_TRUE(GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
  const std::vector<std::string> lines = Lines(run.Output);
  // Two opening lines, the heading, one entry and the failure line. The single entry means that
  // the folders above the link, which stay as well, are not listed.
  ASSERT_EQ(lines.size(), 5u) << run.Output;
  EXPECT_EQ(lines[2], "(!) Some files could not be removed:");
  // rfind with position 0 tests how the line starts. The system's error text after the colon is
  // left out of the comparison.
  EXPECT_EQ(lines[3].rfind("(!) \"" + ToUtf8(link) + "\": ", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], kFailedLine);
  EXPECT_EQ(run.ExitCode, 1u);
}

TEST(SilentUninstall, TheRecordGoesOnlyWhenItNamesTheInstallFolderOrNoFolder) {
  TempFolder other(L"other app");
  struct Case {
    const char* What;
    // The record's InstallLocation and UninstallString; null removes the value.
    std::optional<std::wstring> (*Location)(const SampleInstallation&, const std::wstring& Other);
    std::optional<std::wstring> (*Command)(const SampleInstallation&, const std::wstring& Other);
    bool Kept;  // names another folder (the temporary one), so the record stays
  };
  using Value = std::optional<std::wstring>;
  const auto none = [](const SampleInstallation&, const std::wstring&) -> Value { return std::nullopt; };
  const auto ours = [](const SampleInstallation& a, const std::wstring&) -> Value {
    return L"\"" + a.Uninstaller() + L"\" -silent";
  };
  const Case cases[] = {
      {"another folder", [](const SampleInstallation&, const std::wstring& o) -> Value { return o; }, ours, true},
      {"another program, no location", none,
       [](const SampleInstallation&, const std::wstring& o) -> Value { return L"\"" + o + L"\\uninstaller.exe\" -x"; }, true},
      {"the install folder in another case, quoted, with a delimiter",
       [](const SampleInstallation& a, const std::wstring&) -> Value {
         std::wstring upper = a.InstallPath();
         CharUpperW(upper.data());
         return L"\"" + upper + L"\\\"";
       },
       none, false},
      {"the install folder's short name",
       [](const SampleInstallation& a, const std::wstring&) -> Value {
         wchar_t shortName[MAX_PATH] = {};
         GetShortPathNameW(a.InstallPath().c_str(), shortName, MAX_PATH);
         return std::wstring(shortName);
       },
       ours, false},
      {"our program unquoted, no location", none,
       [](const SampleInstallation& a, const std::wstring&) -> Value { return a.Uninstaller() + L" -silent"; }, false},
      {"no folder at all", none, none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SampleInstallation app;
    ASSERT_TRUE(app.Created());
    platform::TRegistry reg(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(app.RecordKey(), false));
    for (const auto& [name, value] : {std::pair{L"InstallLocation", c.Location(app, other.Path())},
                                      std::pair{L"UninstallString", c.Command(app, other.Path())}}) {
      if (value) reg.WriteString(name, *value);
      else reg.DeleteValue(name);
    }
    reg.CloseKey();
    const ProcessResult run = Uninstall(app);
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_FALSE(Exists(app.InstallPath()));
    EXPECT_EQ(app.RecordExists(), c.Kept);
    std::vector<std::string> rest{kSucceededLine};
    if (c.Kept)
      rest.insert(rest.begin(), ToUtf8(L"(!) Uninstall record kept: HKLM\\" + app.RecordKey() +
                                       L" (64-bit view) names another folder, \"" + other.Path() + L"\""));
    const std::vector<std::string> expected = app.SilentLines(rest);
    EXPECT_EQ(Lines(run.Output), expected);
  }
}

namespace {

// The visible top-level windows of the processes in Roots and of the processes they started.
std::vector<HWND> VisibleWindowsOf(const std::set<DWORD>& Roots) {
  // The loop below compares parents with Roots and not with this growing set, so it adds direct
  // children whatever the order of the snapshot. A child still counts after its parent has ended,
  // since its entry keeps the parent's ID.
  std::set<DWORD> family = Roots;
  platform::UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is filled in beforehand.
  entry.dwSize = sizeof entry;
  if (snapshot && Process32FirstW(snapshot.get(), &entry))
    do
      if (Roots.count(entry.th32ParentProcessID)) family.insert(entry.th32ProcessID);
    while (Process32NextW(snapshot.get(), &entry));
  // A window callback cannot capture, so its input and result travel through the LPARAM. The
  // reference to family is good because EnumWindows returns only after the last callback.
  struct Search {
    const std::set<DWORD>& Family;
    std::vector<HWND> Found;
  } search{family, {}};
  EnumWindows(
      [](HWND window, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (s->Family.count(pid) && IsWindowVisible(window)) s->Found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

}  // namespace

// The silent switches of the common installer suites, as deployment tools pass them to the
// record's uninstaller: none opens a window, and each removes the installation.
TEST(SilentUninstall, EverySilentSpellingRunsWithoutAWindow) {
  const wchar_t* const spellings[] = {L"-silent",     L"/silent",           L"-Silent", L"/SILENT", L"/S",
                                      L"/VERYSILENT", L"/SUPPRESSMSGBOXES", L"/quiet",  L"/q",      L"/qn"};
  // The open process handle lets the exit code be read after the process has ended, and keeps
  // Windows from giving its ID to another process while windows are matched by ID.
  struct Run {
    std::unique_ptr<SampleInstallation> App;
    platform::UniqueKernelHandle Process;
  };
  std::vector<Run> runs;
  std::set<DWORD> started;
  for (const wchar_t* spelling : spellings) {
    Run run{std::make_unique<SampleInstallation>(), {}};
    ASSERT_TRUE(run.App->Created());
    // The quotes keep a path with spaces in one piece. The string is not const because
    // CreateProcessW may write to its command line.
    std::wstring line = L"\"" + run.App->Uninstaller() + L"\" " + spelling;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    CloseHandle(info.hThread);
    run.Process.reset(info.hProcess);
    started.insert(info.dwProcessId);
    // All the runs go on side by side and share one watch for windows. Each spelling adds one
    // entry, so runs[i] belongs to spellings[i] below.
    runs.push_back(std::move(run));
  }
  // Any window would show within this time; a silent run may well be done before.
  std::vector<HWND> shown;
  const ULONGLONG until = GetTickCount64() + 3000;
  // Ends at the first window seen, or after three seconds without one.
  while (shown.empty() && GetTickCount64() < until) {
    shown = VisibleWindowsOf(started);
    Sleep(50);
  }
  EXPECT_TRUE(shown.empty()) << "a silent run showed a window";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(ToUtf8(spellings[i]));
    const SampleInstallation& app = *runs[i].App;
    ASSERT_TRUE(WaitForProcess(runs[i].Process.get(), "the end of the silent run", 60000));
    // Starts from a value other than 0, so that a failed query cannot pass for a successful run.
    DWORD status = STILL_ACTIVE;
    GetExitCodeProcess(runs[i].Process.get(), &status);
    EXPECT_EQ(status, 0u);
    EXPECT_FALSE(app.RecordExists());
    EXPECT_FALSE(Exists(app.DataPath()));
    EXPECT_FALSE(Exists(app.MenuShortcut()));
    // Polled, unlike the checks above, because this uninstaller lies in the folder to be removed
    // and the folder may go a little after the process has ended.
    EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the removal of the install folder", 30000));
  }
}

// A record that cannot be deleted keeps the application in Apps & features: the run fails and
// says so, instead of reporting success.
TEST(SilentUninstall, ARecordThatCannotBeDeletedFailsTheRun) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  // Nobody may delete the record's key: a deny entry for everyone, which the system checks
  // before any allow.
  // Sets the record key's access list from its text form; false when it cannot.
  const auto setAccess = [&](const wchar_t* Text) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(Text, SDDL_REVISION_1, &descriptor, nullptr)) return false;
    const platform::ScopeExit release([&] { LocalFree(descriptor); });
    platform::UniqueKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, app.RecordKey().c_str(), 0, WRITE_DAC | KEY_WOW64_64KEY, key.put()) ==
               ERROR_SUCCESS &&
           RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
  };
  ASSERT_TRUE(setAccess(L"D:(D;;SD;;;WD)(A;;KA;;;WD)"));
  const auto allowDelete = [&] { setAccess(L"D:(A;;KA;;;WD)"); };
  {
    platform::UniqueKey probe;
    const bool enforced = RegOpenKeyExW(HKEY_LOCAL_MACHINE, app.RecordKey().c_str(), 0, DELETE | KEY_WOW64_64KEY,
                                        probe.put()) != ERROR_SUCCESS;
    if (!enforced) {
      allowDelete();
      GTEST_SKIP() << "this registry does not enforce a deny entry";
    }
  }
  const ProcessResult run = Uninstall(app);
  allowDelete();
  EXPECT_EQ(run.ExitCode, 1u) << run.Output;
  const std::vector<std::string> lines = Lines(run.Output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), kFailedLine);
  EXPECT_EQ(lines[lines.size() - 2].rfind(ToUtf8(L"(!) Cannot remove uninstall record HKLM\\" + app.RecordKey()), 0), 0u)
      << run.Output;
  EXPECT_TRUE(app.RecordExists());
}
