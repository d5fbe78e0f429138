// Tests that look at or change state every other test shares: what an uninstall leaves of
// the prefix, and the current user's shell folders. They run alone (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Registry.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;

namespace {

// Every file and folder under Root with its size and attributes, the temporary folder left out.
void Walk(const std::wstring& root, const std::wstring& skip, std::map<std::wstring, std::wstring>& out) {
  WIN32_FIND_DATAW data;
  platform::UniqueFindHandle find(FindFirstFileW((root + L"\\*").c_str(), &data));
  // A folder that cannot be listed adds nothing below it. Its own entry, made by the caller's
  // pass, still stands.
  if (!find) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = root + L"\\" + name;
    // The path is compared without regard to case, since Windows may spell the temporary folder
    // differently. Skipping it here also keeps Walk from entering it.
    if (_wcsicmp(path.c_str(), skip.c_str()) == 0) continue;
    // A 5-byte file with only the archive attribute (32) is stored as "32/5". Times and contents
    // are not recorded, so a rewrite of equal length goes unnoticed.
    out[path] = std::to_wstring(data.dwFileAttributes) + L"/" + std::to_wstring(data.nFileSizeLow);
    // Junctions and other links are recorded but not entered: a profile holds some that lead back
    // into itself, and following them could recurse without end.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
      Walk(path, skip, out);
  } while (FindNextFileW(find.get(), &data));
}

// Adds one line per value, as key, name, type and data, then goes down into the subkeys. A key
// that holds no values leaves no line of its own, and one that cannot be opened is passed over.
void WalkKey(HKEY root, const std::wstring& key, std::set<std::wstring>& out) {
  platform::TRegistry reg(KEY_READ | KEY_WOW64_64KEY);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly(key)) return;
  for (const std::wstring& value : reg.GetValueNames()) {
    platform::TRegValue raw;
    reg.ReadRaw(value, raw);
    out.insert(key + L"|" + value + L"|" + std::to_wstring(raw.Type) + L"|" +
               std::wstring(raw.Data.begin(), raw.Data.end()));
  }
  for (const std::wstring& sub : reg.GetKeyNames()) WalkKey(root, key + L"\\" + sub, out);
}

struct Snapshot {
  std::map<std::wstring, std::wstring> files;
  std::set<std::wstring> keys;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
  Snapshot s;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // GetTempPathW ends its result with a backslash, but Walk builds paths without one, so the
  // comparison there would never match if it stayed.
  const std::wstring skip = platform::ExcludeTrailingPathDelimiter(temp);
  for (const KNOWNFOLDERID* id : {&FOLDERID_Profile, &FOLDERID_ProgramFiles, &FOLDERID_ProgramData})
    Walk(KnownFolder(*id), skip, s.files);
  WalkKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", s.keys);
  WalkKey(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", s.keys);
  return s;
}

}  // namespace

TEST(Isolation, AnUninstallLeavesTheSystemAsItWasBeforeTheInstall) {
  const Snapshot before = Take();
  {
    SampleInstallation app;
    ASSERT_TRUE(app.Created());
    // Proves that the snapshot sees the installation at all. Without this, the comparison below
    // could pass even if the uninstaller removed nothing.
    ASSERT_FALSE(Take() == before);
    const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-silent " + app.ReportSwitch());
    ASSERT_EQ(run.ExitCode, 0u) << run.Output;
  }
  const Snapshot after = Take();
  // Two passes instead of one comparison of the maps, so that each failure names its path: this
  // one finds entries that are new or differ, the next one those that are missing.
  for (const auto& [path, facts] : after.files)
    EXPECT_TRUE(before.files.count(path) && before.files.at(path) == facts) << platform::ToUtf8(path) << " changed";
  for (const auto& [path, facts] : before.files)
    EXPECT_TRUE(after.files.count(path)) << platform::ToUtf8(path) << " is gone";
  EXPECT_EQ(after.keys, before.keys);
}

TEST(Isolation, ADryRunChangesNothing) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  // Taken after the install, so the baseline includes the installed program. As a dry run must
  // leave it whole, one installation and one baseline serve both uninstallers.
  const Snapshot before = Take();
  for (const std::wstring& uninstaller : {BuiltUninstaller(), app.Uninstaller()}) {
    SCOPED_TRACE(platform::ToUtf8(uninstaller));
    const ProcessResult run = RunFromCmd(uninstaller, L"-list -silent " + app.ReportSwitch());
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    EXPECT_EQ(Take(), before);
  }
}

TEST(Isolation, ASilentRunTurnsTheRegistryReadErrorIntoAConsoleLine) {
  // A Programs folder stored as a number cannot be read: the run says so on the console
  // instead of showing a message box, skips that shortcut and still succeeds.
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  platform::TRegistry reg(KEY_ALL_ACCESS);
  reg.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", false));
  platform::TRegValue saved;
  // The stored value must be in hand before it is overwritten, or it could not be put back.
  ASSERT_TRUE(reg.ReadRaw(L"Programs", saved));
  reg.WriteInteger(L"Programs", 1);
  const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-silent " + app.ReportSwitch());
  // Restored before any check, with no assertion since the overwrite that could leave the test
  // early and keep the user's Programs folder unreadable.
  reg.WriteRaw(L"Programs", saved);
  EXPECT_EQ(Lines(run.Output),
            app.SilentLines({"<!> Windows Registry Error: Cannot read from the Windows Registry", kSucceededLine}));
  EXPECT_EQ(run.ExitCode, 0u);
  // The menu shortcut stays because its folder could not be looked up, while the desktop shortcut
  // and the install folder do not depend on that value and must go.
  EXPECT_TRUE(Exists(app.MenuShortcut()));
  EXPECT_FALSE(Exists(app.DesktopShortcut()));
  EXPECT_FALSE(Exists(app.InstallPath()));
}
