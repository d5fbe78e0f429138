#pragma once
// The uninstall records of Windows' list of installed programs, in each place an installer may
// write one: HKLM in the 64-bit and in the 32-bit view, and the current user's HKCU.
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

struct TRecordPlace {
  HKEY Root;
  REGSAM View;           // the view flag every open and delete uses
  const wchar_t* RootName;  // "HKLM" or "HKCU", as the console and the log spell it
  const wchar_t* ViewName;  // "64-bit view", "32-bit view" or empty
};

inline const std::array<TRecordPlace, 3> kRecordPlaces{{
    {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"HKLM", L"64-bit view"},
    {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"HKLM", L"32-bit view"},
    {HKEY_CURRENT_USER, KEY_WOW64_64KEY, L"HKCU", L""},
}};

struct TInstallRecord {
  const TRecordPlace* Place = nullptr;
  std::wstring Key;          // the record's key name under kUninstallKey
  std::wstring DisplayName;  // its DisplayName, else its key name
  std::wstring Version;      // its DisplayVersion; empty when it has none
  // The folder it names: its InstallLocation, else the folder of the program in its
  // UninstallString; expanded, without quotes, as written. Empty when it names none.
  std::wstring Folder;

  // "HKLM\SOFTWARE\...\Uninstall\<key> (64-bit view)": the one spelling of a record in the
  // console, the log and the dry run.
  std::wstring Shown() const;
};

// A record under the application's name, judged by the folder it names: it belongs to this
// installation when it names the install folder (as the targets are resolved) or no folder;
// otherwise it is another installation's, and stays.
struct TRecordJudgement {
  TInstallRecord Record;
  bool Ours = false;
};

// The record Name in Place; none when Name names no key or there is no such record.
std::optional<TInstallRecord> ReadInstallRecord(const TRecordPlace& Place, const std::wstring& Name);
// Every record in every place, in the order of kRecordPlaces and of each key's listing.
std::vector<TInstallRecord> ReadAllInstallRecords();
// The folder a record names, resolved as the targets are (ResolvePath, no trailing
// separator); empty when it names none or no full path.
std::wstring ResolvedRecordFolder(const TInstallRecord& Record);
// The records named Name in each place, in the order of kRecordPlaces, each judged against
// InstallPath (a resolved full path).
std::vector<TRecordJudgement> JudgeInstallRecords(const std::wstring& Name, const std::wstring& InstallPath);
// "Uninstall record kept: <record> names another folder, "<folder>"".
std::wstring KeptRecordLine(const TInstallRecord& Record);
// The program that a command line starts: the quoted first word, or, unquoted, the text up
// to ".exe" and a space (a path with spaces may stand unquoted), else up to the first space.
std::wstring ProgramOf(const std::wstring& Command);

}  // namespace app
