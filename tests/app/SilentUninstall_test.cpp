// The silent uninstall, run for real from cmd.exe against sample installations.
#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Registry.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

const std::vector<std::string> kSucceeded{"(!) Uninstall type: silent", "(!) Successfully uninstalled!"};
const std::vector<std::string> kFailed{"(!) Uninstall type: silent", "<!> Error: an error occured"};

std::wstring Uninstaller() { return BinPath(L"uninstaller.exe"); }

ProcessResult Uninstall(const SampleInstallation& app, const std::wstring& switches = L"-silent") {
  return RunFromCmd(Uninstaller(), L"-r \"" + app.Report() + L"\" " + switches);
}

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
  ASSERT_TRUE(before.install && before.data && before.menu && before.desktop && before.record);

  const ProcessResult run = Uninstall(app);
  EXPECT_EQ(Lines(run.Output), kSucceeded);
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
  const Case cases[] = {
      {L"-silent", false},
      {L"/silent", false},
      {L"-keepappdata -silent", true},
      {L"-silent -keepappdata", true},
      {L"-start -silent", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.switches));
    SampleInstallation app;
    ASSERT_TRUE(app.Created());
    const ProcessResult run = Uninstall(app, c.switches);
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "(!) Successfully uninstalled!");
    EXPECT_FALSE(Exists(app.InstallPath()));
    EXPECT_EQ(Exists(app.DataPath()), c.dataKept);
  }
}

TEST(SilentUninstall, ShortcutFlagsDecideWhichShortcutsGo) {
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
    SampleInstallation app({L"--menu", c.menu, L"--desktop", c.desktop, L"--shortcuts", L"all"});
    ASSERT_TRUE(app.Created());
    const ProcessResult run = Uninstall(app);
    EXPECT_EQ(Lines(run.Output), kSucceeded);
    EXPECT_EQ(Exists(app.MenuShortcut()), c.menuLeft);
    EXPECT_EQ(Exists(app.DesktopShortcut()), c.desktopLeft);
  }
  SampleInstallation noConfig({L"--no-config", L"--shortcuts", L"all"});
  ASSERT_TRUE(noConfig.Created());
  EXPECT_EQ(Lines(Uninstall(noConfig).Output), kSucceeded);
  EXPECT_TRUE(Exists(noConfig.MenuShortcut()));
  EXPECT_TRUE(Exists(noConfig.DesktopShortcut()));
}

TEST(SilentUninstall, AFailedStepIsReportedAndTheOthersStillRun) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_READONLY);
  const ProcessResult run = Uninstall(app);
  EXPECT_EQ(Lines(run.Output), kFailed);
  EXPECT_EQ(run.ExitCode, 1u);
  EXPECT_TRUE(Exists(app.MenuShortcut()));
  EXPECT_TRUE(Exists(app.DesktopShortcut()));  // the rest of the shortcut step is skipped
  EXPECT_FALSE(Exists(app.InstallPath()));     // later steps still run
  EXPECT_FALSE(app.RecordExists());
}

TEST(SilentUninstall, PathsLongerThanMaxPathAreDeleted) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  std::wstring deep = app.InstallPath();
  while (deep.size() < 300) deep += L"\\a-rather-long-folder-name-to-pass-the-limit";
  WriteTextFile(deep + L"\\deep.txt", "deep");
  ASSERT_TRUE(Exists(deep + L"\\deep.txt"));
  EXPECT_EQ(Lines(Uninstall(app).Output), kSucceeded);
  EXPECT_FALSE(Exists(app.InstallPath()));
}

TEST(SilentUninstall, NamesWithPathSeparatorsNameNoShortcutAndNoKey) {
  // A report naming "<dir>\<name>" must not reach a shortcut or key outside its own.
  TempFolder decoy(L"decoy");
  const std::wstring outer = UniqueName(L"Outer");
  platform::TRegistry reg(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  const std::wstring uninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  ASSERT_TRUE(reg.CreateKey(uninstall + outer + L"\\Inner"));
  const std::wstring programs = KnownFolder(FOLDERID_Programs);
  const std::wstring startMenuLink = platform::ExtractFilePath(programs) + outer + L".lnk";
  WriteTextFile(startMenuLink, "decoy");

  for (const std::wstring& name : {outer + L"\\Inner", L"..\\" + outer, std::wstring(L".."), std::wstring(L".")}) {
    SCOPED_TRACE(ToUtf8(name));
    SampleInstallation app({L"--no-record", L"--shortcuts", L"none"});
    ASSERT_TRUE(app.Created());
    // Rewrite the report's name; the rest of the installation is unchanged.
    WritePrivateProfileStringW(L"Application", L"Name", name.c_str(), app.Report().c_str());
    const ProcessResult run = Uninstall(app);
    EXPECT_EQ(Lines(run.Output), kSucceeded);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, uninstall + outer + L"\\Inner"));
    EXPECT_TRUE(Exists(startMenuLink));
    EXPECT_FALSE(Exists(app.InstallPath()));
  }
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
  ASSERT_TRUE(Exists(app.InstallPath() + L"\\bin\\linked\\precious.txt"));

  const ProcessResult run = Uninstall(app);
  EXPECT_EQ(ReadTextFile(outside / L"precious.txt"), "keep me");
  EXPECT_EQ(ReadTextFile(outside / L"nested\\deeper.txt"), "keep me too");
  EXPECT_FALSE(Exists(app.InstallPath() + L"\\readme.txt"));
  EXPECT_FALSE(Exists(app.InstallPath() + L"\\bin\\engine.dll"));
  // Windows removes the link itself. Wine cannot without following it: there the link (and its
  // folders) stay, and the run fails naming it.
  const std::wstring link = app.InstallPath() + L"\\bin\\linked";
  if (!Exists(link)) {
    EXPECT_EQ(Lines(run.Output), kSucceeded);
    return;
  }
  EXPECT_TRUE(GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
  const std::vector<std::string> lines = Lines(run.Output);
  ASSERT_EQ(lines.size(), 4u) << run.Output;
  EXPECT_EQ(lines[1], "(!) Some files could not be removed:");
  EXPECT_EQ(lines[2].rfind("(!) \"" + ToUtf8(link) + "\": ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], kFailed.back());
  EXPECT_EQ(run.ExitCode, 1u);
}
