// What start-up reads from the command line before the switch pass.
#include "app/Switches.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// Files follow the first "-r" and "-log"; the other switches count anywhere, spelt exactly.
TEST(Switches, FilesFollowTheirSwitchAndFlagsAreExact) {
  struct Case {
    const char* name;
    std::vector<std::wstring> parameters;
    std::wstring reportFile;
    bool silent, list, log;
    std::wstring logFile;
  };
  const std::vector<Case> cases = {
      {"none", {}, L"", false, false, false, L""},
      {"report and silent", {L"-silent", L"-r", L"C:\\a b\\report.ini"}, L"C:\\a b\\report.ini", true, false, false, L""},
      {"the first -r counts", {L"-r", L"one.ini", L"-r", L"two.ini"}, L"one.ini", false, false, false, L""},
      {"-r as the last parameter", {L"-start", L"-r"}, L"", false, false, false, L""},
      {"-r naming a switch", {L"-r", L"-silent"}, L"-silent", true, false, false, L""},
      {"dry run with a log", {L"-list", L"-log", L"run.log", L"-log", L"x"}, L"", false, true, true, L"run.log"},
      {"-log as the last parameter", {L"-silent", L"-log"}, L"", true, false, true, L""},
      {"other spellings", {L"-Silent", L"--silent", L"-R", L"x.ini", L"-LIST", L"-Log"}, L"", false, false, false, L""},
  };
  for (const Case& c : cases) {
    const TSwitches s = ScanSwitches(c.parameters);
    EXPECT_EQ(s.Parameters, c.parameters) << c.name;
    EXPECT_EQ(s.ReportFile, c.reportFile) << c.name;
    EXPECT_EQ(s.Silent, c.silent) << c.name;
    EXPECT_EQ(s.List, c.list) << c.name;
    EXPECT_EQ(s.Log, c.log) << c.name;
    EXPECT_EQ(s.LogFile, c.logFile) << c.name;
  }
}

}  // namespace
}  // namespace app
