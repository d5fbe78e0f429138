#include "app/report/InstallRecords.hpp"

#include "app/safety/ProtectedFolders.hpp"
#include "app/safety/TargetSafety.hpp"
#include "lumo/foundation/PathExpansion.hpp"
#include "lumo/registry/Paths.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"

namespace app {
namespace {

// A text value of the record, expanded, without the quotes some installers put around a
// path; a missing value, or one that is no text, reads as empty.
std::wstring RecordValue(const platform::TRegistry& reg, const wchar_t* name) {
  std::wstring value;
  try {
    value = lumo::ExpandEnvironmentVars(reg.ReadString(name));
  } catch (const platform::ERegistryException&) {
    return {};
  }
  if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') value = value.substr(1, value.size() - 2);
  return value;
}

TInstallRecord ReadOpenRecord(const platform::TRegistry& reg, const TRecordPlace& place, const std::wstring& name) {
  TInstallRecord record{&place, name, RecordValue(reg, L"DisplayName"), RecordValue(reg, L"DisplayVersion"),
                        RecordValue(reg, L"InstallLocation")};
  if (record.DisplayName.empty()) record.DisplayName = name;
  if (record.Folder.empty())
    record.Folder =
        platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(ProgramOf(RecordValue(reg, L"UninstallString"))));
  return record;
}

}  // namespace

std::wstring TInstallRecord::Shown() const {
  std::wstring text = std::wstring(Place->RootName) + L"\\" + kUninstallKey + Key;
  if (*Place->ViewName) text += std::wstring(L" (") + Place->ViewName + L")";
  return text;
}

std::optional<TInstallRecord> ReadInstallRecord(const TRecordPlace& Place, const std::wstring& Name) {
  if (!IsPlainName(Name)) return std::nullopt;
  platform::TRegistry reg(KEY_READ | Place.View);
  reg.SetRootKey(Place.Root);
  if (!reg.OpenKeyReadOnly(kUninstallKey + Name)) return std::nullopt;
  return ReadOpenRecord(reg, Place, Name);
}

std::vector<TInstallRecord> ReadAllInstallRecords() {
  std::vector<TInstallRecord> records;
  for (const TRecordPlace& place : kRecordPlaces) {
    platform::TRegistry list(KEY_READ | place.View);
    list.SetRootKey(place.Root);
    if (!list.OpenKeyReadOnly(kUninstallKey)) continue;
    for (const std::wstring& name : list.GetKeyNames())
      if (auto record = ReadInstallRecord(place, name)) records.push_back(std::move(*record));
  }
  return records;
}

std::wstring ResolvedRecordFolder(const TInstallRecord& Record) {
  if (Record.Folder.empty() || !platform::IsAbsolutePath(Record.Folder)) return {};
  return platform::ExcludeTrailingPathDelimiter(ResolvePath(Record.Folder));
}

std::vector<TRecordJudgement> JudgeInstallRecords(const std::wstring& Name, const std::wstring& InstallPath) {
  std::vector<TRecordJudgement> judged;
  for (const TRecordPlace& place : kRecordPlaces) {
    auto record = ReadInstallRecord(place, Name);
    if (!record) continue;
    // Judged as the targets are: resolved, then compared without regard to letter case.
    const std::wstring resolved = ResolvedRecordFolder(*record);
    const bool ours = record->Folder.empty() ||
                      (!resolved.empty() && platform::SameFileName(resolved, platform::ExcludeTrailingPathDelimiter(InstallPath)));
    judged.push_back({std::move(*record), ours});
  }
  return judged;
}

std::wstring KeptRecordLine(const TInstallRecord& Record) {
  return L"Uninstall record kept: " + Record.Shown() + L" names another folder, \"" + Record.Folder + L"\"";
}

std::wstring ProgramOf(const std::wstring& Command) {
  const size_t start = Command.find_first_not_of(L' ');
  if (start == std::wstring::npos) return {};
  if (Command[start] == L'"') {
    const size_t end = Command.find(L'"', start + 1);
    return Command.substr(start + 1, end == std::wstring::npos ? std::wstring::npos : end - start - 1);
  }
  const std::wstring lower = lumo::AsciiLower(Command);
  for (size_t at = lower.find(L".exe", start); at != std::wstring::npos; at = lower.find(L".exe", at + 1))
    if (at + 4 == lower.size() || lower[at + 4] == L' ') return Command.substr(start, at + 4 - start);
  const size_t space = Command.find(L' ', start);
  return Command.substr(start, space == std::wstring::npos ? std::wstring::npos : space - start);
}

}  // namespace app
