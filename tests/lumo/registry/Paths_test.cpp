// The path services against the test prefix's real environment and registry.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "lumo/registry/Paths.hpp"
#include "platform/system/Environment.hpp"
#include "platform/runtime/MessageBox.hpp"
#include "platform/system/Registry.hpp"
#include "tests/support/TestSupport.hpp"

using namespace lumo;
using testing_support::KnownFolder;

TEST(Paths, ExpandsTheTemporaryFolderInAnyCase) {
  // The dereference requires TEMP to be set in the environment of the test run.
  const std::wstring temp = *platform::GetEnvVar(L"TEMP");
  EXPECT_EQ(ExpandPath(L"%TEMP%\\"), temp + L"\\");
  EXPECT_EQ(ExpandPath(L"%temp%\\"), temp + L"\\");
  EXPECT_EQ(ExpandPath(L"%SYSTEMROOT%"), *platform::GetEnvVar(L"SystemRoot"));
}

TEST(Paths, ExpandsShellFolderNamesOfTheCurrentUser) {
  platform::TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_CURRENT_USER);
  // The expected path is read from the registry at run time, so the test holds for whichever user
  // runs it.
  ASSERT_TRUE(reg.OpenKeyReadOnly(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"));
  const std::wstring desktop = reg.ReadString(L"Desktop");
  ASSERT_FALSE(desktop.empty());
  EXPECT_EQ(ExpandPath(L"shell:desktop\\file.txt"), desktop + L"\\file.txt");
  // The marker must be lower case, so a capital S leaves the whole text as it was.
  EXPECT_EQ(ExpandPath(L"Shell:desktop\\file.txt"), L"Shell:desktop\\file.txt");
}

TEST(Paths, UserFoldersComeFromTheRegistry) {
  EXPECT_EQ(GetUserFolder(TUserFolder::ufProfile), KnownFolder(FOLDERID_Profile));
  EXPECT_EQ(GetUserFolder(TUserFolder::ufDesktop), KnownFolder(FOLDERID_Desktop));
  EXPECT_EQ(GetUserFolder(TUserFolder::ufPrograms), KnownFolder(FOLDERID_Programs));
  EXPECT_EQ(GetUserFolder(TUserFolder::ufLocalAppData), KnownFolder(FOLDERID_LocalAppData));
}

TEST(Paths, AUserFolderThatIsNoTextShowsTheReadErrorAndIsEmpty) {
  // "NetHood" is a folder no other test reads.
  platform::TRegistry reg(KEY_ALL_ACCESS);
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", false));
  // Holds type and bytes, so the user's own entry can be put back exactly, whatever its type.
  platform::TRegValue saved;
  const bool had = reg.ReadRaw(L"NetHood", saved);
  // An integer under this name makes the folder's text read fail, which is the case under test.
  reg.WriteInteger(L"NetHood", 7);
  std::vector<std::wstring> shown;
  // Takes the place of the real message box, which would wait for a click, and collects the text
  // for the check below.
  const auto previous = platform::SetMessageBoxHandler([&](const std::wstring& text, const std::wstring&, unsigned) {
    shown.push_back(text);
    return IDOK;
  });
  const std::wstring folder = GetUserFolder(TUserFolder::ufNetHood);
  // Handler and registry value are restored before the expectations, so a failed check leaves
  // neither changed for later tests.
  platform::SetMessageBoxHandler(previous);
  // If there was no value before, putting things back means deleting the one written here.
  if (had) reg.WriteRaw(L"NetHood", saved);
  else reg.DeleteValue(L"NetHood");
  EXPECT_EQ(folder, L"");
  EXPECT_EQ(shown, std::vector<std::wstring>{L"Windows Registry Error: Cannot read from the Windows Registry"});
}
