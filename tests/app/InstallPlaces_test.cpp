// Wherever the installer put it: uninstall records in HKLM's 64-bit and 32-bit views and in
// HKCU, shortcuts in another profile and in the common folders. Each of this installation
// goes; a same-named one of another installation stays, and the console or the log names it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

struct Place {
  const wchar_t* Option;  // sample_install's --record-view
  HKEY Root;
  REGSAM View;
  const wchar_t* Shown;  // how the uninstaller spells the record, before and after the key
  const wchar_t* Suffix;
};
const Place kPlaces[] = {
    {L"64", HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"HKLM\\", L" (64-bit view)"},
    {L"32", HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"HKLM\\", L" (32-bit view)"},
    {L"user", HKEY_CURRENT_USER, KEY_WOW64_64KEY, L"HKCU\\", L""},
};

std::wstring Shown(const Place& place, const SampleInstallation& app) {
  return place.Shown + app.RecordKey() + place.Suffix;
}

void SetInstallLocation(const Place& place, const SampleInstallation& app, const std::wstring& folder) {
  platform::TRegistry reg(KEY_ALL_ACCESS | place.View);
  reg.SetRootKey(place.Root);
  ASSERT_TRUE(reg.OpenKey(app.RecordKey(), false));
  reg.WriteString(L"InstallLocation", folder);
}

bool LogHas(const std::wstring& log, const std::wstring& line) {
  return ReadTextFile(log).find(ToUtf8(line)) != std::string::npos;
}

}  // namespace

// One place at a time and all three at once: each record of this installation goes.
TEST(InstallPlaces, EveryRecordOfTheInstallationGoesWhateverItsPlace) {
  const std::vector<std::vector<const Place*>> placements{
      {&kPlaces[0]}, {&kPlaces[1]}, {&kPlaces[2]}, {&kPlaces[0], &kPlaces[1], &kPlaces[2]}};
  TempFolder logs(L"logs");
  for (const auto& placement : placements) {
    std::wstring views;
    for (const Place* place : placement) views += (views.empty() ? L"" : L",") + std::wstring(place->Option);
    SCOPED_TRACE(ToUtf8(views));
    SampleInstallation app({L"--record-view", views, L"--shortcuts", L"none"});
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    for (const Place* place : placement) ASSERT_TRUE(app.RecordExistsIn(place->Root, place->View));
    const std::wstring log = logs / (views + L".log");
    const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-silent -log \"" + log + L"\" " + app.ReportSwitch());
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    EXPECT_EQ(Lines(run.Output), app.SilentLines({kSucceededLine}));
    for (const Place& place : kPlaces) {
      EXPECT_FALSE(app.RecordExistsIn(place.Root, place.View)) << ToUtf8(Shown(place, app));
      const bool written = std::find(placement.begin(), placement.end(), &place) != placement.end();
      EXPECT_EQ(LogHas(log, L"Removed uninstall record " + Shown(place, app)), written) << ToUtf8(Shown(place, app));
    }
  }
}

// In each place in turn a same-named record names another folder: it stays, named with its
// view on the console and in the log, while the records of this installation in the two other
// places go.
TEST(InstallPlaces, ASameNamedRecordOfAnotherFolderStaysInEachPlace) {
  TempFolder other(L"other app");
  TempFolder logs(L"logs");
  for (const Place& foreign : kPlaces) {
    SCOPED_TRACE(ToUtf8(foreign.Option));
    SampleInstallation app({L"--record-view", L"64,32,user", L"--shortcuts", L"none"});
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    SetInstallLocation(foreign, app, other.Path());
    const std::wstring log = logs / (std::wstring(foreign.Option) + L".log");
    const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-silent -log \"" + log + L"\" " + app.ReportSwitch());
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    const std::wstring kept =
        L"Uninstall record kept: " + Shown(foreign, app) + L" names another folder, \"" + other.Path() + L"\"";
    EXPECT_EQ(Lines(run.Output), app.SilentLines({ToUtf8(L"(!) " + kept), kSucceededLine}));
    EXPECT_TRUE(LogHas(log, kept));
    for (const Place& place : kPlaces)
      EXPECT_EQ(app.RecordExistsIn(place.Root, place.View), &place == &foreign) << ToUtf8(Shown(place, app));
    EXPECT_FALSE(Exists(app.InstallPath()));
  }
}

namespace {

// A second local profile: a folder under the profiles' folder and its ProfileList entry for a
// made-up account, both removed at the end.
class SecondProfile {
 public:
  SecondProfile()
      : sid_(L"S-1-5-21-3623811015-3361044348-30300820-" + std::to_wstring(1100 + GetCurrentProcessId() % 50000)),
        path_(platform::ExtractFilePath(KnownFolder(FOLDERID_Profile)) + UniqueName(L"second user")) {
    platform::ForceDirectories(path_);
    platform::TRegistry reg(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (reg.OpenKey(Key(), true)) reg.WriteExpandString(L"ProfileImagePath", path_);
  }
  ~SecondProfile() {
    platform::TRegistry reg(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.DeleteKey(Key());
    try {
      platform::DeleteDirectoryTree(path_);
    } catch (...) {
    }
  }
  SecondProfile(const SecondProfile&) = delete;
  SecondProfile& operator=(const SecondProfile&) = delete;

  const std::wstring& Path() const { return path_; }
  std::wstring Programs() const { return path_ + L"\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"; }
  std::wstring Desktop() const { return path_ + L"\\Desktop"; }

 private:
  std::wstring Key() const { return L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + sid_; }
  std::wstring sid_, path_;
};

// A file removed at the end, whatever the test did with it.
struct RemovedAtEnd {
  std::wstring Path;
  ~RemovedAtEnd() {
    SetFileAttributesW(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(Path.c_str());
  }
};

}  // namespace

// Shortcuts that the installer put in a second profile's Start menu, the common Start menu and
// the common desktop go when they point into the install folder; a same-named shortcut that
// points elsewhere stays, and the log names it.
TEST(InstallPlaces, ShortcutsOfOtherProfilesAndTheCommonFoldersGoByTheirTarget) {
  const SecondProfile profile;
  ASSERT_TRUE(Exists(profile.Path()));
  TempFolder elsewhere(L"elsewhere");
  struct Case {
    const char* What;
    const wchar_t* Option;  // --menu-folder or --desktop-folder
    std::function<std::wstring()> Folder;
    const wchar_t* Place;   // as the log describes it
  };
  const Case cases[] = {
      {"a second profile's Start menu", L"--menu-folder", [&] { return profile.Programs(); }, L"Start menu of the profile "},
      {"the common Start menu", L"--menu-folder", [] { return KnownFolder(FOLDERID_CommonPrograms); }, L"common Start menu"},
      {"the common desktop", L"--desktop-folder", [] { return KnownFolder(FOLDERID_PublicDesktop); }, L"common desktop"},
  };
  TempFolder logs(L"logs");
  for (const Case& c : cases) {
    for (const bool pointsInside : {true, false}) {
      SCOPED_TRACE(std::string(c.What) + (pointsInside ? ", pointing into the install folder" : ", pointing elsewhere"));
      const std::wstring menuOnly = std::wstring(c.Option) == L"--menu-folder" ? L"1" : L"0";
      std::vector<std::wstring> options{c.Option, c.Folder(), L"--menu", menuOnly, L"--desktop", menuOnly == L"1" ? L"0" : L"1"};
      const std::wstring target = elsewhere / L"other.exe";
      if (!pointsInside) options.insert(options.end(), {L"--shortcut-target", target});
      SampleInstallation app(options);
      ASSERT_TRUE(app.Created()) << app.ToolOutput();
      const RemovedAtEnd shortcut{c.Folder() + L"\\" + app.Name() + L".lnk"};
      ASSERT_TRUE(Exists(shortcut.Path));
      const std::wstring log = logs / (app.Name() + L".log");
      const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-silent -log \"" + log + L"\" " + app.ReportSwitch());
      EXPECT_EQ(run.ExitCode, 0u) << run.Output;
      EXPECT_EQ(Lines(run.Output), app.SilentLines({kSucceededLine}));
      EXPECT_FALSE(Exists(app.InstallPath()));
      EXPECT_EQ(Exists(shortcut.Path), !pointsInside);
      const std::wstring text = ReadTextFile(log).empty() ? L"" : platform::FromUtf8(ReadTextFile(log));
      if (pointsInside) {
        EXPECT_NE(text.find(L"Removed shortcut \"" + shortcut.Path + L"\" (the " + c.Place), std::wstring::npos)
            << ToUtf8(text);
      } else {
        EXPECT_NE(text.find(L"Shortcut kept: \"" + shortcut.Path + L"\" (the " + c.Place), std::wstring::npos)
            << ToUtf8(text);
        EXPECT_NE(text.find(L"it points to \"" + target + L"\", outside the install folder"), std::wstring::npos)
            << ToUtf8(text);
      }
    }
  }
}
