/*
 * Pins how a command line is cut into arguments: blanks and tabs separate, quotes only group.
 */
#include <gtest/gtest.h>

#include "platform/system/CommandLine.hpp"

using platform::SplitCommandLine;

TEST(SplitCommandLine, QuotesGroupAndAreDropped) {
  using V = std::vector<std::wstring>;
  EXPECT_EQ(SplitCommandLine(L"a.exe -r \"C:\\My Reports\\r.ini\" -silent"),
            (V{L"a.exe", L"-r", L"C:\\My Reports\\r.ini", L"-silent"}));
  EXPECT_EQ(SplitCommandLine(L"  a.exe\t-x  "), (V{L"a.exe", L"-x"}));
  // The quote opens in mid-argument and never closes, so the blank before b is kept.
  EXPECT_EQ(SplitCommandLine(L"a.exe C:\\path\\\" b"), (V{L"a.exe", L"C:\\path\\ b"}));  // no backslash escapes
  EXPECT_EQ(SplitCommandLine(L"a.exe \"\""), (V{L"a.exe", L""}));
  EXPECT_EQ(SplitCommandLine(L""), V{});
}
