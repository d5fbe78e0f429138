// "-list": the report and the targets are resolved as an uninstall resolves them, and what it
// would remove is printed; nothing is touched (see also Isolation_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"
#include "tests/support/JsonReader.hpp"
#include "tests/support/RegistryTestSupport.hpp"
#include "tests/support/RunningApplication.hpp"
#include "tests/support/SampleInstallation.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {

// Adds up file sizes through the whole tree by calling itself for each subfolder; folders
// themselves add nothing. The tests compare the result with the uninstaller's own byte counts, so
// it has to be taken while the folder is still there.
std::uint64_t Bytes(const std::wstring& folder) {
  std::uint64_t total = 0;
  WIN32_FIND_DATAW data;
  // The pattern ending in \* lists the folder's contents, where the bare path would find only the
  // folder's own entry.
  platform::UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  if (find)
    do {
      const std::wstring name = data.cFileName;
      // Without this skip the recursion would enter the same folder again through "." and climb
      // out of it through "..". In a do-while loop, continue jumps to the condition, so
      // FindNextFileW still moves on to the next entry.
      if (name == L"." || name == L"..") continue;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) total += Bytes(folder + L"\\" + name);
      else total += data.nFileSizeLow;
    } while (FindNextFileW(find.get(), &data));
  return total;
}

// The caller states the file and folder counts as known facts of the sample, while the bytes are
// measured at the time of the call. Build the line before anything changes the folder: 2 files in
// 1 folder gives "(2 files in 1 folders, N bytes)", with no singular form.
std::string FolderLine(const std::wstring& folder, int files, int folders) {
  return ToUtf8(L"(!) Folder: " + folder + L" (" + std::to_wstring(files) + L" files in " + std::to_wstring(folders) +
                L" folders, " + std::to_wstring(Bytes(folder)) + L" bytes)");
}

}  // namespace

TEST(DryRun, ListsWhatAnUninstallWouldRemove) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  const std::string header = "(!) Uninstall type: list only, nothing is removed";
  // The order matters twice: the output is compared line by line, and the -keepappdata case below
  // picks entries out by index. A line inserted here shifts those indexes.
  const std::vector<std::string> everything{
      header,
      ToUtf8(L"(!) Shortcut: " + app.MenuShortcut()),
      ToUtf8(L"(!) Shortcut: " + app.DesktopShortcut()),
      FolderLine(app.InstallPath(), 9, 5),
      FolderLine(app.DataPath(), 2, 1),
      ToUtf8(L"(!) Uninstall record: HKLM\\" + app.RecordKey() + L" (64-bit view)"),
  };
  std::vector<std::string> announced = everything;  // "-silent" still announces itself
  // The silent line goes in front of the list header, so this case expects seven lines where the
  // plain one expects six. It has to be done before the cases are built, as they copy the vector.
  announced.insert(announced.begin(), "(!) Uninstall type: silent");
  struct Case {
    const wchar_t* switches;
    std::vector<std::string> lines;
  };
  // With -keepappdata, entry 4, the data folder's line, gives way to a "Kept" line in the same
  // place; entries 0 to 3 and the record's entry 5 are expected unchanged.
  const Case cases[] = {
      {L"-list", everything},
      {L"-silent -list", announced},
      {L"-list -keepappdata",
       {everything[0], everything[1], everything[2], everything[3],
        ToUtf8(L"(!) Kept \"" + app.DataPath() + L"\": the data folder, which this uninstall keeps"), everything[5]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.switches));
    // From the install folder too: a dry run never relocates.
    for (const std::wstring& uninstaller : {BuiltUninstaller(), app.Uninstaller()}) {
      // All six runs, three cases by two uninstallers, share one installation. Had a run removed
      // something, the next one would list less and fail its comparison too.
      const ProcessResult run = RunFromCmd(uninstaller, std::wstring(c.switches) + L" " + app.ReportSwitch());
      EXPECT_EQ(run.ExitCode, 0u);
      EXPECT_EQ(Lines(run.Output), c.lines);
    }
  }
  // The listing's text alone would not show that nothing was touched, so the shortcuts, the
  // record, the uninstaller and the data folder are looked up after the last run.
  EXPECT_TRUE(Exists(app.MenuShortcut()) && Exists(app.DesktopShortcut()) && app.RecordExists());
  EXPECT_TRUE(Exists(app.Uninstaller()) && Exists(app.DataPath()));
}

TEST(DryRun, ListsOnlyWhatIsThere) {
  // This sample lacks the record, the menu shortcut and the data folder. The whole output is
  // compared, so a line about any of those three, even one saying it is missing, would fail the
  // test.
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
  // Rewrites the sample's own report so that its install path is the Program Files folder itself,
  // a target that the uninstaller has to refuse. A dry run must refuse it as well, with status 2.
  WritePrivateProfileStringW(L"Application", L"Install Path", KnownFolder(FOLDERID_ProgramFiles).c_str(),
                             app.Report().c_str());
  const ProcessResult unsafe = RunFromCmd(BuiltUninstaller(), L"-list " + app.ReportSwitch());
  EXPECT_EQ(unsafe.ExitCode, 2u);
  const std::vector<std::string> lines = Lines(unsafe.Output);
  // Fatal, because the next check indexes the first line. It also shows that the refusal stands
  // alone, with no header or partial listing before it.
  ASSERT_EQ(lines.size(), 1u) << unsafe.Output;
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix and leaves the wording after it open.
  EXPECT_EQ(lines[0].rfind("<!> ", 0), 0u);

  TempFolder empty(L"no report");
  // No report switch is given here and the folder passed along is empty, so there is no report to
  // be found.
  const ProcessResult none = RunFromCmd(BuiltUninstaller(), L"-list", empty.Path());
  EXPECT_EQ(none.ExitCode, 2u);
  EXPECT_EQ(Lines(none.Output),
            (std::vector<std::string>{"<!> The uninstaller cannot start as there is no install report file avalabile"}));
}

TEST(DryRun, SaysThatARecordNamingAnotherFolderWouldBeKept) {
  SampleInstallation app({L"--no-data"});
  ASSERT_TRUE(app.Created());
  TempFolder other(L"other app");
  // The 64-bit view is asked for by name, as the expected line names that view. Without the flag,
  // a 32-bit test process would be redirected to the other view for keys under HKLM\Software.
  platform::TRegistry reg(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(app.RecordKey(), false));
  // Only the record's location changes; its key and the report stay as they were. That mismatch
  // alone must turn the record's line from one of removal into "kept".
  reg.WriteString(L"InstallLocation", other.Path());
  reg.CloseKey();
  const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-list " + app.ReportSwitch());
  const std::vector<std::string> lines = Lines(run.Output);
  ASSERT_FALSE(lines.empty());
  // The record comes last in the listing, so only the last line is compared. The check for an
  // empty output above is fatal because back() on an empty vector is undefined.
  EXPECT_EQ(lines.back(), ToUtf8(L"(!) Uninstall record kept: HKLM\\" + app.RecordKey() +
                                 L" (64-bit view) names another folder, \"" + other.Path() + L"\""));
  EXPECT_TRUE(app.RecordExists());
}

// What -list shows with the rules of what stays: an application installed inside the install
// folder is named, and what the uninstall removes is counted without it.
TEST(DryRun, NamesANestedApplication) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  // Two folders and two files are added. "plugins" is counted, which takes the sample's 5 folders
  // to 6; "Other" and its two files are not, so the files stay at 9 and the bytes are the total
  // less those of "Other".
  const std::wstring nested = app.InstallPath() + L"\\plugins\\Other";
  // The report in the nested folder supplies the name "Other App" that the expected "Kept" line
  // quotes.
  WriteTextFile(nested + L"\\InstallReport.ini", "[Application]\r\nName=Other App\r\n");
  WriteTextFile(nested + L"\\other.dll", "MZ other");
  const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-list " + app.ReportSwitch());
  EXPECT_EQ(run.ExitCode, 0u);
  const std::vector<std::string> lines = Lines(run.Output);
  const std::string kept =
      ToUtf8(L"(!) Kept \"" + nested + L"\": the install folder of \"Other App\", installed inside this one");
  EXPECT_NE(std::find(lines.begin(), lines.end(), kept), lines.end()) << run.Output;
  // Counted without what stays: the folder above the nested one stays too, but is counted.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      ToUtf8(L"(!) Folder: " + app.InstallPath() + L" (9 files in 6 folders, " +
                             std::to_wstring(Bytes(app.InstallPath()) - Bytes(nested)) + L" bytes)")),
            lines.end())
      << run.Output;
}

TEST(DryRun, JsonWithoutListRefusesTheRun) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  // The last form shows that a slash, capitals and another order of the switches are refused
  // alike. One installation serves all three runs, which works only as long as each run leaves it
  // whole.
  for (const wchar_t* switches : {L"-json", L"-silent -json", L"/JSON -silent"}) {
    SCOPED_TRACE(ToUtf8(switches));
    const ProcessResult run = RunFromCmd(BuiltUninstaller(), std::wstring(switches) + L" " + app.ReportSwitch());
    EXPECT_EQ(run.ExitCode, 2u);
    // The refusal must be the only line, even with -silent, whose own announcement must not appear
    // before it.
    EXPECT_EQ(Lines(run.Output), (std::vector<std::string>{"<!> -json needs -list"}));
    EXPECT_TRUE(Exists(app.InstallPath()) && app.RecordExists() && Exists(app.MenuShortcut()));
  }
}

namespace {

// "-list -json": the whole output must be one JSON document.
JsonValue ListAsJson(const SampleInstallation& app, const std::wstring& switches, DWORD& exitCode) {
  const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-list -json " + switches + L" " + app.ReportSwitch());
  exitCode = run.ExitCode;
  std::string error;
  const std::optional<JsonValue> document = ParseJson(run.Output, &error);
  EXPECT_TRUE(document.has_value()) << error << "\n" << run.Output;
  // A fatal assertion needs a function that returns void, so a parse failure is recorded above
  // without stopping, and the caller goes on with a default value.
  return document.value_or(JsonValue());
}

std::string Utf8(const std::wstring& text) { return ToUtf8(text); }

// The folder's removal line of the log: "Removed folder "<path>": N files in M folders".
std::string RemovedLine(const JsonValue& folder) {
  // Unlike the -list lines, the log uses the singular for exactly 1: 2 files and 1 folder give "2
  // files in 1 folder", and 0 takes the plural.
  const auto counted = [](std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  // The path and counts come from the JSON document and not from the disk, so finding this text in
  // the log ties the listing to what was really deleted.
  return "\"" + folder["path"].String() + "\": " + counted(folder["files"].Integer(), "file", "files") + " in " +
         counted(folder["folders"].Integer(), "folder", "folders");
}

}  // namespace

// For each kind of installation, the document says what the uninstall with the same switches
// then does: every shortcut, folder and record it names goes or stays as its action says, the
// counts are what the log then counts, and the uninstall ends with the status it gives.
TEST(DryRun, TheJsonListingIsWhatTheUninstallThenDoes) {
  // Should the running application not close in time, its file is left to the restart: the
  // list is put back at the end.
  const test::PendingFileOperations restore;
  TempFolder other(L"other app");
  TempFolder logs(L"logs");
  // Make is called anew for each case, since the uninstall uses the installation up. Check runs
  // between the listing and the uninstall, while the folders can still be measured.
  struct Case {
    const char* What;
    std::function<std::unique_ptr<SampleInstallation>()> Make;
    const wchar_t* Switches;
    std::function<void(const SampleInstallation&, const JsonValue&)> Check;  // what this case adds
  };
  const auto plain = [] { return std::make_unique<SampleInstallation>(); };
  // Declared outside the cases because one case's Make fills it and its Check reads it; the loop
  // empties it after each round.
  std::unique_ptr<RunningApplication> running;
  const Case cases[] = {
      {"a plain installation", plain, L"",
       [](const SampleInstallation& app, const JsonValue& doc) {
         EXPECT_EQ(doc["application"]["name"].String(), Utf8(app.Name()));
         EXPECT_EQ(doc["application"]["version"].String(), "1.0.0");
         EXPECT_EQ(doc["report"].String(), Utf8(app.Report()));
         EXPECT_EQ(doc["installFolder"]["path"].String(), Utf8(app.InstallPath()));
         EXPECT_EQ(doc["installFolder"]["files"].Integer(), 9);
         EXPECT_EQ(doc["installFolder"]["folders"].Integer(), 5);
         // Measured from the disk during Check, so this comparison holds only before the real
         // uninstall has run.
         EXPECT_EQ(doc["installFolder"]["bytes"].Integer(), static_cast<std::int64_t>(Bytes(app.InstallPath())));
         EXPECT_EQ(doc["dataFolder"]["action"].String(), "remove");
         EXPECT_EQ(doc["dataFolder"]["bytes"].Integer(), static_cast<std::int64_t>(Bytes(app.DataPath())));
         // A fatal failure leaves only this lambda. It protects the indexing below, but the loop
         // still goes on to the uninstall for this case.
         ASSERT_EQ(doc["shortcuts"].Items().size(), 2u);
         EXPECT_EQ(doc["shortcuts"].Items()[0]["path"].String(), Utf8(app.MenuShortcut()));
         EXPECT_EQ(doc["shortcuts"].Items()[0]["scope"].String(), "currentUser");
         EXPECT_EQ(doc["shortcuts"].Items()[1]["path"].String(), Utf8(app.DesktopShortcut()));
         ASSERT_EQ(doc["records"].Items().size(), 1u);
         EXPECT_EQ(doc["records"].Items()[0]["key"].String(), Utf8(L"HKLM\\" + app.RecordKey() + L" (64-bit view)"));
         EXPECT_EQ(doc["records"].Items()[0]["view"].String(), "64-bit");
         // This is the status that the uninstall will end with, not the listing's own; the loop
         // compares it with the real run's exit code.
         EXPECT_EQ(doc["status"].Integer(), 0);
         EXPECT_TRUE(doc["messages"].Items().empty());
       }},
      {"a kept data folder", plain, L"-keepappdata",
       [](const SampleInstallation& app, const JsonValue& doc) {
         EXPECT_EQ(doc["dataFolder"]["path"].String(), Utf8(app.DataPath()));
         EXPECT_EQ(doc["dataFolder"]["action"].String(), "keep");
         EXPECT_EQ(doc["dataFolder"]["why"].String(), "-keepappdata");
       }},
      {"a kept data folder inside the install folder",
       [] {
         const std::wstring install = KnownFolder(FOLDERID_ProgramFiles) + L"\\" + UniqueName(L"Data Inside");
         return std::make_unique<SampleInstallation>(std::vector<std::wstring>{}, L"Sample App", install,
                                                     install + L"\\user data");
       },
       L"-keepappdata",
       [](const SampleInstallation& app, const JsonValue& doc) {
         EXPECT_EQ(doc["dataFolder"]["action"].String(), "keep");
         // The data folder lies within the install folder, so it must also appear there as kept.
         // The file count stays at 9, as what is kept is not counted among what goes.
         ASSERT_EQ(doc["installFolder"]["kept"].Items().size(), 1u);
         EXPECT_EQ(doc["installFolder"]["kept"].Items()[0]["path"].String(), Utf8(app.DataPath()));
         EXPECT_EQ(doc["installFolder"]["files"].Integer(), 9);
       }},
      {"a refused target",
       [] {
         auto app = std::make_unique<SampleInstallation>();
         WritePrivateProfileStringW(L"Application", L"Install Path", KnownFolder(FOLDERID_ProgramFiles).c_str(),
                                    app->Report().c_str());
         return app;
       },
       L"",
       [](const SampleInstallation&, const JsonValue& doc) {
         EXPECT_EQ(doc["status"].Integer(), 2);
         // The document still names the refused target and gives the reason, so a reader of the
         // JSON can tell which folder was turned down.
         EXPECT_EQ(doc["installFolder"]["path"].String(), Utf8(KnownFolder(FOLDERID_ProgramFiles)));
         EXPECT_EQ(doc["installFolder"]["action"].String(), "refuse");
         EXPECT_NE(doc["installFolder"]["why"].String().find("cannot be removed safely"), std::string::npos);
         ASSERT_EQ(doc["messages"].Items().size(), 1u);
         EXPECT_EQ(doc["messages"].Items()[0].String().rfind("<!> ", 0), 0u);
       }},
      {"a foreign record",
       [&] {
         auto app = std::make_unique<SampleInstallation>();
         platform::TRegistry reg(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
         reg.SetRootKey(HKEY_LOCAL_MACHINE);
         // This lambda returns a value, so it cannot use a fatal assertion. If the key does not
         // open, the record stays as made and the check for "keep" fails instead.
         if (reg.OpenKey(app->RecordKey(), false)) reg.WriteString(L"InstallLocation", other.Path());
         return app;
       },
       L"",
       [&](const SampleInstallation&, const JsonValue& doc) {
         ASSERT_EQ(doc["records"].Items().size(), 1u);
         EXPECT_EQ(doc["records"].Items()[0]["action"].String(), "keep");
         EXPECT_EQ(doc["records"].Items()[0]["folder"].String(), Utf8(other.Path()));
         EXPECT_EQ(doc["application"]["version"].String(), "");  // only this installation's record tells it
       }},
      {"a running application",
       [&] {
         auto app = std::make_unique<SampleInstallation>();
         running = std::make_unique<RunningApplication>(app->InstallPath(), L"running.exe");
         return app;
       },
       L"",
       [&](const SampleInstallation& app, const JsonValue& doc) {
         // The start is checked here because Make returns a value and cannot assert. Testing the
         // pointer first avoids calling Started() on null.
         ASSERT_TRUE(running && running->Started());
         ASSERT_EQ(doc["processes"].Items().size(), 1u);
         EXPECT_EQ(doc["processes"].Items()[0]["image"].String(), Utf8(app.InstallPath() + L"\\running.exe"));
         EXPECT_GT(doc["processes"].Items()[0]["pid"].Integer(), 0);
         EXPECT_EQ(doc["installFolder"]["files"].Integer(), 10);  // the running program's file too
         // It is asked to close before step 2, and it does.
         EXPECT_EQ(doc["status"].Integer(), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::unique_ptr<SampleInstallation> app = c.Make();
    ASSERT_TRUE(app->Created());
    DWORD listed = 0;
    const JsonValue doc = ListAsJson(*app, c.Switches, listed);
    const std::int64_t status = doc["status"].Integer();
    // Only a refusal shows in the listing's own exit code. For a foreseen status such as 1 or 3010
    // the listing itself has succeeded and ends with 0.
    EXPECT_EQ(listed, status == 2 ? 2u : 0u);
    // The keys must be present in every case, so that a reader of the document need not guess; a
    // folder's value may still be null, which the loop below allows for.
    for (const char* key : {"application", "report", "installFolder", "dataFolder", "shortcuts", "records", "processes",
                            "status", "messages"})
      EXPECT_TRUE(doc.Has(key)) << key;
    c.Check(*app, doc);

    const std::wstring log = logs / (app->Name() + L".log");
    // Takes the same extra switches as the listing. With -keepappdata in only one of the two runs,
    // the document and the result could not agree.
    const ProcessResult run =
        RunFromCmd(BuiltUninstaller(), L"-silent -log \"" + log + L"\" " + c.Switches + L" " + app->ReportSwitch());
    EXPECT_EQ(static_cast<std::int64_t>(run.ExitCode), status) << run.Output;
    const std::string text = ReadTextFile(log);
    // Holds in both directions: a shortcut listed as "keep" must still exist, and one with another
    // action must be gone.
    for (const JsonValue& shortcut : doc["shortcuts"].Items())
      EXPECT_EQ(Exists(platform::FromUtf8(shortcut["path"].String())), shortcut["action"].String() == "keep")
          << shortcut["path"].String();
    // The log must have the removal line for a record listed as "remove" and must not have it for
    // one listed otherwise, so a removal that was not announced fails too.
    for (const JsonValue& record : doc["records"].Items())
      EXPECT_EQ(text.find("Removed uninstall record " + record["key"].String()) != std::string::npos,
                record["action"].String() == "remove")
          << record["key"].String();
    // Each case here makes a record, so when none is listed it must still be there afterwards.
    // Testing for an empty list first also keeps the index 0 valid.
    EXPECT_EQ(app->RecordExists(), doc["records"].Items().empty() || doc["records"].Items()[0]["action"].String() != "remove");
    for (const char* role : {"installFolder", "dataFolder"}) {
      const JsonValue& folder = doc[role];
      if (folder.IsNull()) continue;
      const std::string action = folder["action"].String();
      // Anything kept in the install folder is taken as the sign that the data folder lies inside
      // it; no separate removal line is then asked for. The std::string makes this a comparison of
      // text and not of pointers.
      const bool inside = role == std::string("dataFolder") && !doc["installFolder"]["kept"].Items().empty();
      // Files in use go at the restart; the log counts what went at once.
      if (action == "remove" && !inside && folder["why"].String().empty() && status != 3010) {
        EXPECT_NE(text.find("Removed folder " + RemovedLine(folder)), std::string::npos) << role << "\n" << text;
      }
      // A folder goes only if it is to be removed and nothing inside it is kept. With the data
      // folder kept inside, the install folder is still there afterwards.
      EXPECT_EQ(Exists(platform::FromUtf8(folder["path"].String())),
                action != "remove" || !folder["kept"].Items().empty())
          << role;
    }
    // Lets go of the running program before the installation it was started from is destroyed at
    // the end of this round.
    running.reset();
  }
}

// A data folder that is a link is listed as refused: the deletion does not follow it. (Last:
// the link is made by a Unix program, after which this process's standard output is lost.)
TEST(DryRun, RefusesALinkedDataFolder) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  TempFolder target(L"link target");
  WriteTextFile(target / L"precious.txt", "keep me");
  // The link takes over the data folder's exact path, so the real folder has to go first.
  platform::DeleteDirectoryTree(app.DataPath());
  ASSERT_TRUE(MakeFolderLink(app.DataPath(), target.Path()));
  const ProcessResult run = RunFromCmd(BuiltUninstaller(), L"-list " + app.ReportSwitch());
  EXPECT_EQ(run.ExitCode, 0u);
  const std::vector<std::string> lines = Lines(run.Output);
  // Stops at the colon: the path and the refusal are fixed, while the reason after it is left
  // open.
  const std::string refused = ToUtf8(L"(!) Folder refused: \"" + app.DataPath() + L"\": ");
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(refused, 0) == 0; }))
      << run.Output;
  // The document says the same, and the status that the uninstall then ends with.
  DWORD listed = 0;
  const JsonValue doc = ListAsJson(app, L"", listed);
  // Here the two statuses part: the listing has done its work and ends with 0, while the document
  // foretells 1 for the uninstall.
  EXPECT_EQ(listed, 0u);
  EXPECT_EQ(doc["dataFolder"]["action"].String(), "refuse");
  EXPECT_EQ(doc["status"].Integer(), 1);
  // A real uninstall, run to show that the foretold status 1 comes true and that the file behind
  // the link outlives it.
  const ProcessResult uninstall = RunFromCmd(BuiltUninstaller(), L"-silent " + app.ReportSwitch());
  EXPECT_EQ(static_cast<std::int64_t>(uninstall.ExitCode), doc["status"].Integer()) << uninstall.Output;
  EXPECT_EQ(ReadTextFile(target / L"precious.txt"), "keep me");
  // The target is declared after the installation and so is destroyed first; the link is taken
  // away while its target still exists. The last check shows that removing the link did not reach
  // through it.
  RemoveFolderLink(app.DataPath());
  EXPECT_EQ(ReadTextFile(target / L"precious.txt"), "keep me");
}
