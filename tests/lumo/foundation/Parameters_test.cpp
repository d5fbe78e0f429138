// Parameters joined for another process: a second split gives them back as they were.
#include "lumo/foundation/Parameters.hpp"

#include <gtest/gtest.h>

#include "platform/system/CommandLine.hpp"

namespace {

// An empty parameter, or one holding a space or tab, is expected in quotes, since a bare one would
// vanish or break into pieces when split.
TEST(Parameters, JoinedParametersSplitBackUnchanged) {
  struct Case {
    std::vector<std::wstring> parameters;
    std::wstring joined;
  };
  const Case cases[] = {
      {{}, L""},
      {{L"-silent"}, L"-silent"},
      {{L"-r", L"C:\\a b\\InstallReport.ini", L"-silent"}, L"-r \"C:\\a b\\InstallReport.ini\" -silent"},
      {{L"-log", L"tab\there"}, L"-log \"tab\there\""},
      {{L"-x", L"", L"-keepappdata"}, L"-x \"\" -keepappdata"},
  };
  for (const Case& c : cases) {
    const std::wstring joined = lumo::JoinParameters(c.parameters);
    EXPECT_EQ(joined, c.joined);
    // Splitting the actual result, not the expected text, ties the two functions together even if
    // the quoting style changes.
    EXPECT_EQ(platform::SplitCommandLine(joined), c.parameters) << testing::PrintToString(joined);
  }
}

}  // namespace
