// The folders that the shell's settings name are compared with a target once it exists; a
// target that was not there at the check and has come to be since is judged again, whole,
// before anything of it is removed.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/safety/ProtectedFolders.hpp"
#include "platform/core/ScopeExit.hpp"
#include "platform/system/Registry.hpp"
#include "tests/support/TestSupport.hpp"

using namespace testing_support;

namespace {

const wchar_t* const kUserShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

}  // namespace

TEST(ProtectedFolders, ATargetThatComesToBeAfterTheCheckIsJudgedAgainWhole) {
  TempFolder parent(L"protected");
  // Protected by a value of the shell's settings alone: no environment variable names it.
  const std::wstring shellFolder = parent.Path() + L"\\Shell folder";
  const std::wstring plain = parent.Path() + L"\\Plain";
  const std::wstring valueName = UniqueName(L"test-folder-");
  platform::TRegistry reg(KEY_ALL_ACCESS);
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(kUserShellFolders, false));
  reg.WriteString(valueName, shellFolder);
  const platform::ScopeExit removeValue([&] { reg.DeleteValue(valueName); });

  app::AppOptions options;
  options.InstallPath = shellFolder;
  options.AppDataPath = plain;
  // Neither is there: nothing to remove, nothing refused.
  std::vector<std::wstring> judged;
  ASSERT_TRUE(app::CheckUninstallTargets(options, judged));
  EXPECT_TRUE(judged.empty());
  ASSERT_TRUE(CreateDirectoryW(shellFolder.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(plain.c_str(), nullptr));
  EXPECT_FALSE(app::StillSafeToRemove(judged, options.InstallPath));
  EXPECT_TRUE(app::StillSafeToRemove(judged, options.AppDataPath));
}
