/*
 * Decides which folders inside an uninstall's targets stay whole, and words the reason. Prepare
 * first notes the kept data folder and the nested install folders that the records name; WhyKept
 * then checks one folder against those notes and looks for a report file on disk.
 */
#include "app/steps/KeptFolders.hpp"

#include "app/report/InstallRecords.hpp"
#include "app/run/RunState.hpp"
#include "app/safety/TargetSafety.hpp"
#include "app/output/UninstallLog.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/IniFile.hpp"

namespace app {
namespace {

// Inside Folder and not Folder itself.
bool StrictlyWithin(const std::wstring& Path, const std::wstring& Folder) {
  // The second test rules out equality, as IsWithin holds both ways for the same folder.
  return !Folder.empty() && IsWithin(Path, Folder) && !IsWithin(Folder, Path);
}

std::wstring Another(const std::wstring& Name) {
  return L"the install folder of " + (Name.empty() ? std::wstring(L"another application") : L"\"" + Name + L"\"") +
         L", installed inside this one";
}

}  // namespace

void TKeptFolders::Prepare(const AppOptions& Options) {
  FNested.clear();
  // Empty when the data goes too, which switches off the first test in WhyKept.
  FKeptData = Options.RemoveProgramData ? std::wstring() : Options.AppDataPath;
  // Nothing can be nested in folders that are not there: the records are not read then.
  if (!platform::DirectoryExists(Options.InstallPath) &&
      !(Options.RemoveProgramData && platform::DirectoryExists(Options.AppDataPath)))
    return;
  for (const TInstallRecord& record : ReadAllInstallRecords()) {
    const std::wstring folder = ResolvedRecordFolder(record);
    // The strict test leaves out this application's own record, which would otherwise keep its
    // whole folder.
    if (StrictlyWithin(folder, Options.InstallPath) ||
        (Options.RemoveProgramData && StrictlyWithin(folder, Options.AppDataPath)))
      FNested.push_back({folder, record.DisplayName});
  }
}

std::optional<std::wstring> TKeptFolders::WhyKept(const std::wstring& Folder) const {
  const std::wstring folder = ShownPath(Folder);
  if (!FKeptData.empty() && IsWithin(folder, FKeptData))
    return std::wstring(L"the data folder, which this uninstall keeps");
  // Within each other both ways means the same folder, whatever the letter case.
  for (const TNested& nested : FNested)
    if (IsWithin(folder, nested.Folder) && IsWithin(nested.Folder, folder)) return Another(nested.Name);
  // Every folder is asked: one look for the report that an installer leaves in its folder.
  const std::wstring report = platform::IncludeTrailingPathDelimiter(platform::ToLongPath(folder)) + L"InstallReport.ini";
  // A report without a name yields "another application".
  if (platform::FileExists(report)) return Another(platform::TIniFile(report).ReadString(L"Application", L"Name", L""));
  return std::nullopt;
}

std::wstring KeptFolderLine(const std::wstring& Folder, const std::wstring& Why) {
  return L"Kept \"" + ShownPath(Folder) + L"\": " + Why;
}

}  // namespace app
