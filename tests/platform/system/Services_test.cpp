// The platform services the uninstaller leans on: command-line split, integer texts, profile
// files, module paths of processes.
#include <gtest/gtest.h>

#include "platform/system/Environment.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/IniFile.hpp"
#include "platform/system/Process.hpp"
#include "tests/support/TestSupport.hpp"

using namespace platform;

TEST(SplitCommandLine, QuotesGroupAndAreDropped) {
  using V = std::vector<std::wstring>;
  EXPECT_EQ(SplitCommandLine(L"a.exe -r \"C:\\My Reports\\r.ini\" -silent"),
            (V{L"a.exe", L"-r", L"C:\\My Reports\\r.ini", L"-silent"}));
  EXPECT_EQ(SplitCommandLine(L"  a.exe\t-x  "), (V{L"a.exe", L"-x"}));
  EXPECT_EQ(SplitCommandLine(L"a.exe C:\\path\\\" b"), (V{L"a.exe", L"C:\\path\\ b"}));  // no backslash escapes
  EXPECT_EQ(SplitCommandLine(L"a.exe \"\""), (V{L"a.exe", L""}));
  EXPECT_EQ(SplitCommandLine(L""), V{});
}

TEST(TryStrToInt, DecimalAndHexadecimal) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int value;
  };
  const Case cases[] = {{L"1", true, 1},        {L"0", true, 0},          {L"0x1", true, 1},
                        {L"0X1f", true, 31},    {L"$10", true, 16},       {L"-5", true, -5},
                        {L"0xFFFFFFFF", true, -1}, {L"true", false, 0},   {L"", false, 0},
                        {L"1 2", false, 0},     {L"0x", false, 0},        {L"99999999999", false, 0}};
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(TIniFile, ReadsSectionsWithoutRegardToCaseAndTrimsValues) {
  testing_support::TempFolder folder(L"ini");
  testing_support::WriteTextFile(folder / L"r.ini", "[Report]\r\nreport version =  1.0.0  \r\n[Configuration]\r\n"
                                                    "Shortcut-Menu=0x1\r\nShortcut-Desktop=true\r\n");
  const TIniFile ini(folder / L"r.ini");
  EXPECT_EQ(ini.ReadString(L"REPORT", L"Report Version", L""), L"1.0.0");
  EXPECT_EQ(ini.ReadString(L"Application", L"Name", L"none"), L"none");
  EXPECT_TRUE(ini.ReadBool(L"Configuration", L"Shortcut-Menu", false));
  EXPECT_FALSE(ini.ReadBool(L"Configuration", L"Shortcut-Desktop", false));
}

TEST(ReadModuleFileName, WholeInALargeBufferCutInASmallOne) {
  std::wstring self(MAX_PATH * 4, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  EXPECT_EQ(GetProcessImagePath(GetCurrentProcessId()), self);
  UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, GetCurrentProcessId()));
  ASSERT_TRUE(process);
  EXPECT_EQ(ReadModuleFileName(process.get(), self.size() + 1), self);
  const std::wstring cut = ReadModuleFileName(process.get(), 8);
  EXPECT_FALSE(cut.empty());
  EXPECT_LE(cut.size(), 8u);
  const std::wstring text = cut.substr(0, cut.find(L'\0'));  // the system may end it with a NUL
  EXPECT_EQ(self.substr(0, text.size()), text);
  EXPECT_TRUE(ReadModuleFileName(nullptr, 64).empty());
}
