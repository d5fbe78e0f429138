// What start-up reads from the command line before the switch pass.
#include "app/Switches.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

TEST(Switches, ReportFileIsTheParameterAfterTheFirstRAndSilentIsExact) {
  struct Case {
    const char* name;
    std::vector<std::wstring> parameters;
    std::wstring reportFile;
    bool silent;
  };
  const std::vector<Case> cases = {
      {"none", {}, L"", false},
      {"report and silent", {L"-silent", L"-r", L"C:\\a b\\report.ini"}, L"C:\\a b\\report.ini", true},
      {"the first -r counts", {L"-r", L"one.ini", L"-r", L"two.ini"}, L"one.ini", false},
      {"-r as the last parameter", {L"-start", L"-r"}, L"", false},
      {"-r naming a switch", {L"-r", L"-silent"}, L"-silent", true},
      {"other spellings", {L"-Silent", L"--silent", L"-R", L"x.ini"}, L"", false},
  };
  for (const Case& c : cases) {
    const TSwitches s = ScanSwitches(c.parameters);
    EXPECT_EQ(s.Parameters, c.parameters) << c.name;
    EXPECT_EQ(s.ReportFile, c.reportFile) << c.name;
    EXPECT_EQ(s.Silent, c.silent) << c.name;
  }
}

}  // namespace
}  // namespace app
