// "-list": the report and the targets are resolved as an uninstall resolves them, and what it
// would remove is printed; nothing is touched (see also Isolation_test).
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

// Adds up the file sizes below a folder, going into subfolders by recursion. A folder that cannot
// be opened counts as 0. The low half of the size is enough for files below 4 GB.
std::uint64_t Bytes(const std::wstring& folder) {
  std::uint64_t total = 0;
  WIN32_FIND_DATAW data;
  platform::UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  if (find)
    do {
      const std::wstring name = data.cFileName;
      // Going into "." or ".." would walk the same folder or its parent again. In a do-while loop,
      // continue still evaluates the condition, so FindNextFileW moves on to the next entry.
      if (name == L"." || name == L"..") continue;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) total += Bytes(folder + L"\\" + name);
      else total += data.nFileSizeLow;
    } while (FindNextFileW(find.get(), &data));
  return total;
}

// The counts come from the caller as fixed expectations, while the bytes are measured on disk at
// the time of the call, so the folder must exist by then.
std::string FolderLine(const std::wstring& folder, int files, int folders) {
  return ToUtf8(L"(!) Folder: " + folder + L" (" + std::to_wstring(files) + L" files in " + std::to_wstring(folders) +
                L" folders, " + std::to_wstring(Bytes(folder)) + L" bytes)");
}

}  // namespace

TEST(DryRun, ListsWhatAnUninstallWouldRemove) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  const std::string header = "(!) Uninstall type: list only, nothing is removed";
  // The order matters, since whole vectors are compared: shortcuts, folders, then the record. The
  // folder sizes are taken here, before the first run, so a run that changed either folder's size
  // would make the next comparison fail.
  const std::vector<std::string> everything{
      header,
      ToUtf8(L"(!) Shortcut: " + app.MenuShortcut()),
      ToUtf8(L"(!) Shortcut: " + app.DesktopShortcut()),
      FolderLine(app.InstallPath(), 9, 5),
      FolderLine(app.DataPath(), 2, 1),
      ToUtf8(L"(!) Uninstall record: HKEY_LOCAL_MACHINE\\" + app.RecordKey()),
  };
  std::vector<std::string> announced = everything;  // "-silent" still announces itself
  announced.insert(announced.begin(), "(!) Uninstall type: silent");
  struct Case {
    const wchar_t* switches;
    std::vector<std::string> lines;
  };
  // Each case holds the complete output. With "-keepappdata" the line at index 4, the data
  // folder's, is left out and the others keep their order.
  const Case cases[] = {
      {L"-list", everything},
      {L"-silent -list", announced},
      {L"-list -keepappdata", {everything[0], everything[1], everything[2], everything[3], everything[5]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.switches));
    // From the install folder too: a dry run never relocates.
    for (const std::wstring& uninstaller : {BuiltUninstaller(), app.Uninstaller()}) {
      // All six runs, three cases from two program locations, share one installation. A run that
      // removed something would therefore also upset the lists of those after it.
      const ProcessResult run = RunFromCmd(uninstaller, std::wstring(c.switches) + L" " + app.ReportSwitch());
      EXPECT_EQ(run.ExitCode, 0u);
      EXPECT_EQ(Lines(run.Output), c.lines);
    }
  }
  EXPECT_TRUE(Exists(app.MenuShortcut()) && Exists(app.DesktopShortcut()) && app.RecordExists());
  EXPECT_TRUE(Exists(app.Uninstaller()) && Exists(app.DataPath()));
}

TEST(DryRun, ListsOnlyWhatIsThere) {
  // Without a record, a menu shortcut and a data folder, their lines must be absent altogether,
  // not printed as missing. The install folder still has its 9 files in 5 folders.
  SampleInstallation app({L"--no-record", L"--menu", L"0", L"--no-data"});
  ASSERT_TRUE(app.Created());
  const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-list " + app.ReportSwitch());
  EXPECT_EQ(Lines(run.Output), (std::vector<std::string>{"(!) Uninstall type: list only, nothing is removed",
                                                         ToUtf8(L"(!) Shortcut: " + app.DesktopShortcut()),
                                                         FolderLine(app.InstallPath(), 9, 5)}));
  EXPECT_EQ(run.ExitCode, 0u);
}

TEST(DryRun, EndsWithTwoWhereAnUninstallWouldRefuse) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  // Points the report's install path at the Program Files folder itself, which an uninstall must
  // refuse to remove.
  WritePrivateProfileStringW(L"Application", L"Install Path", KnownFolder(FOLDERID_ProgramFiles).c_str(),
                             app.Report().c_str());
  const ProcessResult unsafe = RunFromCmd(BuiltUninstaller(), L"-list " + app.ReportSwitch());
  EXPECT_EQ(unsafe.ExitCode, 2u);
  const std::vector<std::string> lines = Lines(unsafe.Output);
  // The refusal is the whole output, without the list-only header. This has to be an ASSERT, as
  // lines[0] is read next.
  ASSERT_EQ(lines.size(), 1u) << unsafe.Output;
  // rfind with position 0 matches at the start or not at all, so this tests the prefix and leaves
  // the wording open.
  EXPECT_EQ(lines[0].rfind("<!> ", 0), 0u);

  // With no report switch and an empty folder given for the run, there is no report to find.
  TempFolder empty(L"no report");
  const ProcessResult none = RunFromCmd(BuiltUninstaller(), L"-list", empty.Path());
  EXPECT_EQ(none.ExitCode, 2u);
  EXPECT_EQ(Lines(none.Output),
            (std::vector<std::string>{"<!> The uninstaller cannot start as there is no install report file avalabile"}));
}

TEST(DryRun, SaysThatARecordNamingAnotherFolderWouldBeKept) {
  SampleInstallation app({L"--no-data"});
  ASSERT_TRUE(app.Created());
  TempFolder other(L"other app");
  // KEY_WOW64_64KEY selects the 64-bit view of the registry, whatever the bitness of this test
  // program.
  platform::TRegistry reg(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(app.RecordKey(), false));
  reg.WriteString(L"InstallLocation", other.Path());
  reg.CloseKey();
  const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-list " + app.ReportSwitch());
  const std::vector<std::string> lines = Lines(run.Output);
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was printed.
  ASSERT_FALSE(lines.empty());
  // The record's line still comes last, but now says that the record is kept and names the folder
  // found in InstallLocation.
  EXPECT_EQ(lines.back(), ToUtf8(L"(!) Uninstall record kept: HKEY_LOCAL_MACHINE\\" + app.RecordKey() +
                                 L" names another folder, \"" + other.Path() + L"\""));
  EXPECT_TRUE(app.RecordExists());
}
