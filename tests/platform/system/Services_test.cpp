// The platform services the uninstaller leans on: profile files, module paths of processes.
#include <gtest/gtest.h>

#include "platform/system/Environment.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/IniFile.hpp"
#include "platform/system/Process.hpp"
#include "tests/support/TestSupport.hpp"

using namespace platform;

TEST(TIniFile, ReadsSectionsWithoutRegardToCaseAndTrimsValues) {
  testing_support::TempFolder folder(L"ini");
  // Blanks stand before and after the equals sign and at the line's end; none may reach the
  // result.
  testing_support::WriteTextFile(folder / L"r.ini", "[Report]\r\nreport version =  1.0.0  \r\n[Configuration]\r\n"
                                                    "Shortcut-Menu=0x1\r\nShortcut-Desktop=true\r\n");
  const TIniFile ini(folder / L"r.ini");
  EXPECT_EQ(ini.ReadString(L"REPORT", L"Report Version", L""), L"1.0.0");
  EXPECT_EQ(ini.ReadString(L"Application", L"Name", L"none"), L"none");
  // Both calls fall back to false, so only the first result shows that a value was read and
  // understood.
  EXPECT_TRUE(ini.ReadBool(L"Configuration", L"Shortcut-Menu", false));
  EXPECT_FALSE(ini.ReadBool(L"Configuration", L"Shortcut-Desktop", false));
}

TEST(ReadModuleFileName, WholeInALargeBufferCutInASmallOne) {
  std::wstring self(MAX_PATH * 4, L'\0');
  // Cuts the 1040-character buffer down to the length returned, so that self compares equal
  // without trailing nulls.
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  EXPECT_EQ(GetProcessImagePath(GetCurrentProcessId()), self);
  UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, GetCurrentProcessId()));
  ASSERT_TRUE(process);
  // One character more than the path leaves room for a terminating null, so nothing may be cut.
  EXPECT_EQ(ReadModuleFileName(process.get(), self.size() + 1), self);
  // Eight characters cannot hold the path; a shortened start is expected, not an empty string.
  const std::wstring cut = ReadModuleFileName(process.get(), 8);
  EXPECT_FALSE(cut.empty());
  EXPECT_LE(cut.size(), 8u);
  const std::wstring text = cut.substr(0, cut.find(L'\0'));  // the system may end it with a NUL
  EXPECT_EQ(self.substr(0, text.size()), text);
  // Without a process the result is empty, not an exception.
  EXPECT_TRUE(ReadModuleFileName(nullptr, 64).empty());
}
