// A report naming a folder that must never be removed is refused before anything goes.
#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

// The short (8.3) spelling of an existing path; Wine makes such names too.
std::wstring ShortForm(const std::wstring& path) {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : path;
}

}  // namespace

TEST(UnsafeTargets, AreRefusedAndNothingIsRemoved) {
  const std::wstring profile = KnownFolder(FOLDERID_Profile);
  const std::wstring cases[] = {
      L"C:\\",
      L"C:",
      L"relative\\folder",
      L"",
      KnownFolder(FOLDERID_Windows),
      KnownFolder(FOLDERID_System),
      KnownFolder(FOLDERID_ProgramFiles),
      KnownFolder(FOLDERID_ProgramData),
      platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(profile)),
      profile,
      KnownFolder(FOLDERID_Desktop),
      KnownFolder(FOLDERID_Documents),
      KnownFolder(FOLDERID_RoamingAppData),
      KnownFolder(FOLDERID_LocalAppData),
      KnownFolder(FOLDERID_Programs),
      KnownFolder(FOLDERID_StartMenu),
      KnownFolder(FOLDERID_ProgramFiles) + L"\\..",
      ShortForm(KnownFolder(FOLDERID_ProgramFiles)),  // the same folder under another name
      ShortForm(KnownFolder(FOLDERID_ProgramFilesCommon)),
      platform::ExtractFilePath(KnownFolder(FOLDERID_RoamingAppData)),  // the parent of a shell folder
  };
  for (const std::wstring& target : cases) {
    SCOPED_TRACE(ToUtf8(target));
    for (const bool asData : {false, true}) {
      SampleInstallation app({L"--shortcuts", L"none"});
      ASSERT_TRUE(app.Created());
      WritePrivateProfileStringW(L"Application", asData ? L"Data Path" : L"Install Path", target.c_str(),
                                 app.Report().c_str());
      if (asData && target.empty()) continue;  // an empty data path only means there is no data folder
      const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-silent " + app.ReportSwitch());
      const std::vector<std::string> lines = Lines(run.Output);
      ASSERT_EQ(lines.size(), 1u) << run.Output;
      EXPECT_EQ(lines[0].rfind("<!> ", 0), 0u);
      EXPECT_NE(lines[0].find(ToUtf8(target)), std::string::npos);
      EXPECT_EQ(run.ExitCode, 2u);
      EXPECT_TRUE(Exists(app.InstallPath()));
      EXPECT_TRUE(Exists(app.DataPath()));
      EXPECT_TRUE(app.RecordExists());
    }
  }
}


namespace {

ProcessResult Uninstall(const SampleInstallation& app) {
  return RunFromCmd(BuiltUninstaller(), L"-silent " + app.ReportSwitch());
}

void ExpectRefused(const ProcessResult& run, const std::wstring& target) {
  const std::vector<std::string> lines = Lines(run.Output);
  ASSERT_EQ(lines.size(), 1u) << run.Output;
  EXPECT_EQ(lines[0].rfind("<!> ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(ToUtf8(target)), std::string::npos) << lines[0];
  EXPECT_EQ(run.ExitCode, 2u);
}

// A folder of its own beside the system's folders, removed at the end.
struct Decoy {
  std::wstring Path = platform::ExtractFilePath(KnownFolder(FOLDERID_ProgramFiles)) + UniqueName(L"decoy");
  Decoy() { WriteTextFile(Path + L"\\precious.txt", "keep me"); }
  ~Decoy() { platform::DeleteDirectoryTree(Path); }
};

}  // namespace

// Win32 would resolve each of these to a folder that exists (often the application's own),
// but none names its folder as written: an installer never writes them, so they are refused.
TEST(UnsafeTargets, PathsThatDoNotNameTheirFolderAsWrittenAreRefused) {
  const auto forms = {
      +[](const std::wstring& folder) { return folder + L"\\."; },
      +[](const std::wstring& folder) { return folder + L"\\bin\\.."; },
      +[](const std::wstring& folder) { return folder + L"\\..\\" + platform::ExtractFileName(folder); },
      +[](const std::wstring& folder) { return folder + L"."; },
      // (the profile reader drops blanks at the end of a value, so a space ends a component here)
      +[](const std::wstring& folder) { return folder + L" \\"; },
      +[](const std::wstring& folder) { return folder + L"\\bin \\plugins"; },
  };
  for (const bool asData : {false, true}) {
    for (const auto form : forms) {
      SampleInstallation app({L"--shortcuts", L"none"});
      ASSERT_TRUE(app.Created());
      const std::wstring target = form(asData ? app.DataPath() : app.InstallPath());
      SCOPED_TRACE(ToUtf8(target));
      WritePrivateProfileStringW(L"Application", asData ? L"Data Path" : L"Install Path", target.c_str(),
                                 app.Report().c_str());
      ExpectRefused(Uninstall(app), target);
      EXPECT_TRUE(Exists(app.InstallPath() + L"\\readme.txt"));
      EXPECT_TRUE(Exists(app.DataPath()));
      EXPECT_TRUE(app.RecordExists());
    }
  }
}

TEST(UnsafeTargets, AFolderReachedThroughParentsIsRefused) {
  SampleInstallation app({L"--shortcuts", L"none"});
  ASSERT_TRUE(app.Created());
  const Decoy decoy;
  const std::wstring target = app.InstallPath() + L"\\..\\..\\" + platform::ExtractFileName(decoy.Path);
  WritePrivateProfileStringW(L"Application", L"Install Path", target.c_str(), app.Report().c_str());
  ExpectRefused(Uninstall(app), target);
  EXPECT_EQ(ReadTextFile(decoy.Path + L"\\precious.txt"), "keep me");
  EXPECT_TRUE(Exists(app.InstallPath() + L"\\readme.txt"));
  EXPECT_TRUE(app.RecordExists());
}

// The names checked must be where the deletion goes: a link above the folder could lead it
// anywhere (here into a decoy beside the system's folders).
TEST(UnsafeTargets, AFolderReachedThroughALinkIsRefused) {
  SampleInstallation app({L"--shortcuts", L"none"});
  ASSERT_TRUE(app.Created());
  const Decoy decoy;
  WriteTextFile(decoy.Path + L"\\sub\\precious.txt", "keep me too");
  const std::wstring link = app.InstallPath() + L"\\linked";
  ASSERT_TRUE(MakeFolderLink(link, decoy.Path));
  const std::wstring target = link + L"\\sub";
  WritePrivateProfileStringW(L"Application", L"Install Path", target.c_str(), app.Report().c_str());
  ExpectRefused(Uninstall(app), target);
  EXPECT_EQ(ReadTextFile(decoy.Path + L"\\sub\\precious.txt"), "keep me too");
  EXPECT_TRUE(app.RecordExists());
}

// Installers write doubled and trailing separators, and short names; those paths still name
// their folders.
TEST(UnsafeTargets, OtherSpellingsOfTheFoldersStillUninstall) {
  const auto forms = {
      +[](const std::wstring& folder) { return folder + L"\\"; },
      +[](const std::wstring& folder) { return folder + L"\\\\"; },
      +[](const std::wstring& folder) {
        const size_t last = folder.rfind(L'\\');
        return folder.substr(0, last) + L"\\\\" + folder.substr(last + 1);
      },
      +[](const std::wstring& folder) { return ShortForm(folder); },
  };
  for (const auto form : forms) {
    SampleInstallation app({L"--shortcuts", L"none"});
    ASSERT_TRUE(app.Created());
    const std::wstring install = form(app.InstallPath()), data = form(app.DataPath());
    SCOPED_TRACE(ToUtf8(install));
    WritePrivateProfileStringW(L"Application", L"Install Path", install.c_str(), app.Report().c_str());
    WritePrivateProfileStringW(L"Application", L"Data Path", data.c_str(), app.Report().c_str());
    const ProcessResult run = Uninstall(app);
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    EXPECT_FALSE(Exists(app.InstallPath()));
    EXPECT_FALSE(Exists(app.DataPath()));
    EXPECT_FALSE(app.RecordExists());
  }
}
