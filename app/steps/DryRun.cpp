/*
 * Works out a preview of an uninstall and reports it without deleting anything. ListTargets has
 * WorkOut gather the judgements on shortcuts, folders, records and running programs into Listing,
 * and prints them at once in a plain run. In a JSON run the lines passed to HoldListingLine gather
 * in HeldLines, and FinishListing later turns them and Listing into one document. A Listing still
 * empty at that point means that the run ended before ListTargets, so Refused builds a substitute
 * from the options and the held lines.
 */
#include "app/steps/DryRun.hpp"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/safety/ApplicationProcesses.hpp"
#include "app/output/ConsoleAndDialogs.hpp"
#include "app/report/InstallReport.hpp"
#include "app/output/JsonText.hpp"
#include "app/steps/KeptFolders.hpp"
#include "app/run/RunState.hpp"
#include "app/steps/RecordStep.hpp"
#include "app/steps/ShortcutStep.hpp"
#include "app/cli/Switches.hpp"
#include "app/safety/TargetSafety.hpp"
#include "app/output/UninstallLog.hpp"
#include "lumo/foundation/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"

namespace app {
namespace {

// Pairs a path in its shown form with the reason for its fate. It serves both lists of a plan, so
// in Left it names a link rather than a folder.
struct TNamedFolder {
  std::wstring Path;
  std::wstring Why;
};

// What step 2 would do with one folder.
struct TFolderPlan {
  std::wstring Path;
  bool Exists = false;
  // These count what lies inside, not the folder itself: an empty folder that would be removed
  // shows 0 files in 0 folders.
  std::uint64_t Files = 0, Folders = 0, Bytes = 0;  // what would be removed
  std::wstring Action;                             // "remove", "keep", "refuse" or "none"
  // Stays empty for a plain removal with nothing kept inside.
  std::wstring Why;
  std::vector<TNamedFolder> Kept;  // folders inside that stay whole
  std::vector<TNamedFolder> Left;  // entries inside that the deletion would leave
};

// An absent Install or Data becomes null in the JSON. WorkOut leaves Data absent when the options
// name no data folder.
struct TListing {
  std::optional<TFolderPlan> Install, Data;
  std::vector<TShortcutJudgement> Shortcuts;
  std::vector<TRecordJudgement> Records;
  std::vector<TApplicationProcess> Processes;
  int Status = kExitSucceeded;
};

// Set by ListTargets alone. FinishListing tells by its being empty that no listing was worked out.
std::optional<TListing> Listing;
std::vector<std::wstring> HeldLines;

// True when the system opens Path itself, not what a link there leads to: the deletion opens
// each entry so and leaves one whose handle names another place.
bool OpensAsNamed(const std::wstring& Path) {
  // The reparse flag opens a link itself and the backup flag is what lets a folder be opened at
  // all. Sharing everything keeps this look from failing others who open the entry meanwhile.
  platform::UniqueFileHandle entry(CreateFileW(platform::ToLongPath(Path).c_str(), FILE_READ_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                               nullptr));
  if (!entry) return false;
  std::wstring final(32768, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(entry.get(), final.data(), static_cast<DWORD>(final.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  // With too small a buffer the call returns the size it needs, not zero, so both results count as
  // failure.
  if (length == 0 || length >= final.size()) return false;
  final.resize(length);
  // The system's answer carries the long-path prefix, so both sides are brought to the shown form
  // first. Links higher up are still followed: if C:\Apps leads to D:\Store, C:\Apps\Tool opens as
  // D:\Store\Tool and the answer is false.
  return platform::SameFileName(ShownPath(final), ShownPath(Path));
}

// Counts what the folder deletion would remove; like it, never follows a link, leaves whole
// what Kept keeps, and leaves a link that the system will not open as itself.
void Measure(std::wstring& path, const TKeptFolders& kept, TFolderPlan& plan) {
  // One string serves the whole recursion: each entry is appended, then cut off again. From
  // "C:\App" (length 6), "bin" makes "C:\App\bin" (length 10), and the resize below returns it to
  // 6.
  const size_t length = path.size();
  WIN32_FIND_DATAW data;
  platform::UniqueFindHandle find(FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &data,
                                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  // A folder that cannot be listed adds nothing to the counts, and the listing goes on.
  if (!find) return;
  do {
    const wchar_t* n = data.cFileName;
    // Skips just "." and "..", which would recurse without end; names such as ".cache" or "..x"
    // are still counted.
    if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
    path += L'\\';
    path += n;
    // Must come before the directory test: a junction has both attributes, and descending into it
    // would count files that lie elsewhere. A link that goes counts as one folder, even if it
    // stands for a file.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      if (OpensAsNamed(path)) ++plan.Folders;
      else plan.Left.push_back({ShownPath(path), L"a link that this system cannot remove without following it"});
    } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Asked before descending, so a kept folder is neither counted nor searched, and nothing
      // below it is listed separately.
      if (const std::optional<std::wstring> why = kept.WhyKept(path)) {
        plan.Kept.push_back({ShownPath(path), *why});
      } else {
        ++plan.Folders;
        Measure(path, kept, plan);
      }
    } else {
      ++plan.Files;
      // The size comes in two 32-bit halves: high 1 and low 0 give 4294967296 bytes. Without the
      // cast the shift would lose the high half.
      plan.Bytes += (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    path.resize(length);
  } while (FindNextFileW(find.get(), &data));
}

// Fills in only the path and whether the folder exists; the caller must still set Action, which is
// empty here.
TFolderPlan Unplanned(const std::wstring& folder) {
  TFolderPlan plan;
  plan.Path = folder;
  plan.Exists = platform::DirectoryExists(folder);
  return plan;
}

TFolderPlan PlanFolder(const std::wstring& folder, const TKeptFolders& kept) {
  TFolderPlan plan = Unplanned(folder);
  // Has to precede the link test, since OpensAsNamed is also false for a missing folder, which
  // would then be reported as a refused link.
  if (!plan.Exists) {
    plan.Action = L"none";
    plan.Why = L"not there";
    return plan;
  }
  if (!OpensAsNamed(folder)) {
    plan.Action = L"refuse";
    plan.Why = L"a link, which the deletion does not follow: it stays and the uninstall fails";
    return plan;
  }
  plan.Action = L"remove";
  // Measure adds its own separator before each name, so the path must not end in one. The long
  // form lets it reach entries beyond the usual path limit.
  std::wstring path = platform::ExcludeTrailingPathDelimiter(platform::ToLongPath(folder));
  Measure(path, kept, plan);
  if (!plan.Kept.empty()) plan.Why = L"the folders kept inside it stay, and the folders above them";
  return plan;
}

TListing WorkOut(const AppOptions& Options) {
  TListing listing;
  listing.Shortcuts = JudgeShortcuts(Options);
  TKeptFolders kept;
  // Prepare must run before the first PlanFolder, because WhyKept answers from what it notes.
  kept.Prepare(Options);
  listing.Install = PlanFolder(Options.InstallPath, kept);
  if (!Options.AppDataPath.empty()) {
    // Also true when both are the same folder. The data plan then keeps zero counts, so that its
    // files are not counted twice.
    const bool inside = IsWithin(Options.AppDataPath, Options.InstallPath);
    if (inside) {
      // Counted with the install folder, or kept whole inside it.
      TFolderPlan data = Unplanned(Options.AppDataPath);
      data.Action = Options.RemoveProgramData ? L"remove" : L"keep";
      data.Why = Options.RemoveProgramData ? L"inside the install folder, removed with it"
                                           : L"-keepappdata: kept whole inside the install folder";
      listing.Data = data;
    } else if (!Options.RemoveProgramData) {
      TFolderPlan data = Unplanned(Options.AppDataPath);
      data.Action = L"keep";
      data.Why = L"-keepappdata";
      listing.Data = data;
    } else {
      // A data folder elsewhere is measured as a tree of its own, with the same kept folders,
      // since Prepare looks for nested applications there too.
      listing.Data = PlanFolder(Options.AppDataPath, kept);
    }
  }
  listing.Records = JudgeRecords(Options);
  listing.Processes = FindApplicationProcesses(Options);
  // The status the same command line without -list would end with.
  bool fails = false;
  // Pointers let one loop check both plans without copying them. A refused folder or a link left
  // behind makes the run fail; a folder kept on purpose does not.
  for (const auto* plan : {&listing.Install, &listing.Data})
    if (*plan && ((*plan)->Action == L"refuse" || !(*plan)->Left.empty())) fails = true;
  // The running programs are asked to close before step 2 (a silent run, "Terminate All"), so
  // they count only when one stays, which no listing can know beforehand.
  if (fails) listing.Status = kExitStepFailed;
  return listing;
}

void Say(const std::wstring& text) {
  ConsoleWrite(L"(!) " + text);
  LogLine(L"List: " + text);
}

void SayFolder(const TFolderPlan& plan) {
  // The text compared here must match the one WorkOut sets, word for word; otherwise a data folder
  // inside the install folder would get a line of its own with zero counts. A folder that is not
  // there gets no line.
  if (plan.Action == L"remove" && plan.Exists && plan.Why != L"inside the install folder, removed with it")
    Say(L"Folder: " + plan.Path + L" (" + std::to_wstring(plan.Files) + L" files in " + std::to_wstring(plan.Folders) +
        L" folders, " + std::to_wstring(plan.Bytes) + L" bytes)");
  else if (plan.Action == L"refuse")
    Say(L"Folder refused: \"" + plan.Path + L"\": " + plan.Why);
  for (const TNamedFolder& kept : plan.Kept) Say(KeptFolderLine(kept.Path, kept.Why));
  for (const TNamedFolder& left : plan.Left) Say(L"Left: \"" + left.Path + L"\": " + left.Why);
}

void SayListing(const TListing& listing) {
  ConsoleWrite(L"(!) Uninstall type: list only, nothing is removed");
  for (const TShortcutJudgement& shortcut : listing.Shortcuts)
    Say(shortcut.Remove ? L"Shortcut: " + shortcut.Path : KeptShortcutLine(shortcut));
  if (listing.Install) SayFolder(*listing.Install);
  if (listing.Data) {
    // A kept data folder inside the install folder is named among the install folder's.
    const bool namedInside = listing.Install && !listing.Install->Kept.empty() &&
                             IsWithin(listing.Data->Path, listing.Install->Path);
    // Whatever does not get the kept line goes to SayFolder, which prints nothing for a plan
    // marked "keep" with no entries inside.
    if (listing.Data->Action == L"keep" && listing.Data->Exists && !namedInside)
      Say(KeptFolderLine(listing.Data->Path, L"the data folder, which this uninstall keeps"));
    else
      SayFolder(*listing.Data);
  }
  for (const TRecordJudgement& record : listing.Records)
    Say(record.Ours ? L"Uninstall record: " + record.Record.Shown() : KeptRecordLine(record.Record));
  for (const TApplicationProcess& process : listing.Processes) Say(L"Running: " + Described(process));
}

TJson FolderJson(const std::optional<TFolderPlan>& plan) {
  if (!plan) return TJson::Null();
  const auto named = [](const std::vector<TNamedFolder>& folders) {
    TJson list = TJson::Array();
    for (const TNamedFolder& folder : folders)
      list.Push(TJson::Object().Add(L"path", TJson::String(folder.Path)).Add(L"why", TJson::String(folder.Why)));
    return list;
  };
  return TJson::Object()
      .Add(L"path", TJson::String(plan->Path))
      .Add(L"exists", TJson::Boolean(plan->Exists))
      .Add(L"files", TJson::Number(plan->Files))
      .Add(L"folders", TJson::Number(plan->Folders))
      .Add(L"bytes", TJson::Number(plan->Bytes))
      .Add(L"action", TJson::String(plan->Action))
      .Add(L"why", TJson::String(plan->Why))
      .Add(L"kept", named(plan->Kept))
      .Add(L"left", named(plan->Left));
}

const wchar_t* ScopeName(TShortcutScope Scope) {
  switch (Scope) {
    case TShortcutScope::CurrentUser: return L"currentUser";
    case TShortcutScope::OtherProfile: return L"otherProfile";
    case TShortcutScope::Common: return L"common";
  }
  // Reached by a value that no case names; the document then carries an empty scope.
  return L"";
}

// "64-bit" or "32-bit".
std::wstring ViewOf(const TRecordPlace& Place) {
  const std::wstring view = Place.ViewName;
  // Cuts the five characters of " view": "64-bit view" has 11, which leaves the 6 of "64-bit". A
  // name without that ending is returned unchanged.
  return view.ends_with(L" view") ? view.substr(0, view.size() - 5) : view;
}

std::wstring Version(const TListing& listing) {
  // The first record that is this application's and has a version decides. With none, the document
  // gets an empty string, not null.
  for (const TRecordJudgement& record : listing.Records)
    if (record.Ours && !record.Record.Version.empty()) return record.Record.Version;
  return {};
}

TJson Document(const TRunState& Run, const TListing& listing) {
  TJson shortcuts = TJson::Array();
  for (const TShortcutJudgement& s : listing.Shortcuts)
    shortcuts.Push(TJson::Object()
                       .Add(L"path", TJson::String(s.Path))
                       .Add(L"scope", TJson::String(ScopeName(s.Place.Scope)))
                       .Add(L"kind", TJson::String(s.Place.StartMenu ? L"startMenu" : L"desktop"))
                       .Add(L"profile", s.Place.Profile.empty() ? TJson::Null() : TJson::String(s.Place.Profile))
                       .Add(L"target", s.Target.empty() ? TJson::Null() : TJson::String(s.Target))
                       .Add(L"action", TJson::String(s.Remove ? L"remove" : L"keep"))
                       .Add(L"why", TJson::String(s.Why)));
  TJson records = TJson::Array();
  // Place is followed unchecked, so each record must have one. An empty ViewName gives a null
  // view.
  for (const TRecordJudgement& r : listing.Records)
    records.Push(TJson::Object()
                     .Add(L"key", TJson::String(r.Record.Shown()))
                     .Add(L"root", TJson::String(r.Record.Place->RootName))
                     .Add(L"view", *r.Record.Place->ViewName ? TJson::String(ViewOf(*r.Record.Place)) : TJson::Null())
                     .Add(L"folder", r.Record.Folder.empty() ? TJson::Null() : TJson::String(r.Record.Folder))
                     .Add(L"action", TJson::String(r.Ours ? L"remove" : L"keep"))
                     .Add(L"why", TJson::String(r.Ours ? L"" : L"names another folder")));
  TJson processes = TJson::Array();
  for (const TApplicationProcess& p : listing.Processes)
    processes.Push(TJson::Object()
                       .Add(L"pid", TJson::Number(static_cast<std::uint64_t>(p.Pid)))
                       .Add(L"image", TJson::String(p.Image)));
  TJson messages = TJson::Array();
  for (const std::wstring& line : HeldLines) messages.Push(TJson::String(line));
  return TJson::Object()
      .Add(L"application", TJson::Object()
                               .Add(L"name", TJson::String(Run.Options.AppName))
                               .Add(L"version", TJson::String(Version(listing))))
      .Add(L"report", Run.ReportFile.empty() ? TJson::Null() : TJson::String(Run.ReportFile))
      .Add(L"installFolder", FolderJson(listing.Install))
      .Add(L"dataFolder", FolderJson(listing.Data))
      .Add(L"shortcuts", std::move(shortcuts))
      .Add(L"records", std::move(records))
      .Add(L"processes", std::move(processes))
      .Add(L"status", TJson::Number(static_cast<std::int64_t>(listing.Status)))
      .Add(L"messages", std::move(messages));
}

// What is known of a run refused before the listing: the report's folders as it names them,
// the one a refusal names refused, the others kept, since nothing is removed.
TListing Refused(const AppOptions& Options, int ExitStatus) {
  TListing listing;
  listing.Status = ExitStatus;
  const auto plan = [](const std::wstring& folder) {
    TFolderPlan p = Unplanned(folder);
    p.Action = L"keep";
    p.Why = L"the uninstall refuses to start: nothing is removed";
    // The quotes are part of the search, so a line about "C:\App2" does not match C:\App. The
    // comparison is exact, letter case included, and the last matching line gives the reason.
    for (const std::wstring& line : HeldLines)
      if (line.find(L"\"" + folder + L"\"") != std::wstring::npos) {
        p.Action = L"refuse";
        // Drops the four characters of the console mark "<!> ".
        p.Why = line.starts_with(L"<!> ") ? line.substr(4) : line;
      }
    return p;
  };
  if (!Options.InstallPath.empty()) listing.Install = plan(Options.InstallPath);
  if (!Options.AppDataPath.empty()) listing.Data = plan(Options.AppDataPath);
  return listing;
}

}  // namespace

bool ListsAsJson() {
  // Reads the switches afresh rather than any run state, so it answers before a listing exists.
  const TCommandLine& line = CommandLineSwitches();
  return line.Has(TSwitch::List) && line.Has(TSwitch::Json) && RunKindOf(line) != TRunKind::Help;
}

void HoldListingLine(const std::wstring& Text) { HeldLines.push_back(Text); }

void ListTargets(const TRunState& Run) {
  Listing = WorkOut(Run.Options);
  if (!ListsAsJson()) SayListing(*Listing);
}

void FinishListing(const TRunState& Run, int ExitStatus) {
  if (!ListsAsJson()) return;
  // A finished listing keeps the status WorkOut gave it; ExitStatus is used only for a refused
  // run.
  const TListing listing = Listing ? *Listing : Refused(Run.Options, ExitStatus);
  LogLine(L"List: written as JSON, status " + std::to_wstring(listing.Status));
  if (!ConsoleListens()) return;
  try {
    lumo::sysconsole::QuickOutput(Document(Run, listing).Text());
  } catch (const platform::EInOutError&) {
    // A caller that closed its end gets no document; the exit status still tells.
  }
}

}  // namespace app
