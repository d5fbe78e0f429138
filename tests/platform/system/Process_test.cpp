// The process facts: the module path of a process, whole or cut to the buffer given.
#include <gtest/gtest.h>

#include "platform/core/Handle.hpp"
#include "platform/system/Process.hpp"

using namespace platform;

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
