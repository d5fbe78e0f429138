// A report naming a folder that must never be removed is refused before anything goes.
#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;
using platform::ToUtf8;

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
      const ProcessResult run = RunFromCmd(BinPath(L"uninstaller.exe"), L"-silent -r \"" + app.Report() + L"\"");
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

