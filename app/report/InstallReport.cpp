// The install report: found by its name on the command line or beside the program, read
// into Options.
#include "app/report/InstallReport.hpp"

#include <windows.h>

#include <cstdint>

#include "app/output/ConsoleAndDialogs.hpp"
#include "app/safety/Digest.hpp"
#include "app/report/InstallRecords.hpp"
#include "app/safety/ProtectedFolders.hpp"
#include "app/run/RunState.hpp"
#include "app/report/ReportValues.hpp"
#include "app/cli/Switches.hpp"
#include "app/output/UninstallLog.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/IniFile.hpp"

namespace app {

namespace {

const platform::TMsgDlgButtons kOk{platform::TMsgDlgBtn::mbOK};

// Why Path cannot be read as a report: empty when it names a file on a disk that this process
// can open for reading.
std::wstring WhyUnreadable(const std::wstring& Path) {
  platform::UniqueFileHandle file(CreateFileW(platform::ToLongPath(Path).c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // Only the attributes: the whole file information also asks for the volume's serial
  // number, which under Wine is a round trip to the mount manager's process.
  FILE_BASIC_INFO info{};
  if (!file || !GetFileInformationByHandleEx(file.get(), FileBasicInfo, &info, sizeof info))
    return platform::SystemErrorMessage(GetLastError());
  if (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return L"it is a folder";
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return L"it is no file on a disk";
  return {};
}

// A report named with "-r" is the report: when it cannot be read, no other one stands in for
// it, since that would remove another application than the one named.
bool FindNamedReport(std::wstring& ReportFile, const std::wstring& Named) {
  ReportFile = Named;
  const std::wstring why = WhyUnreadable(Named);
  if (why.empty()) return true;
  const std::wstring full = platform::GetFullPath(Named);
  const std::wstring shown = full.empty() ? Named : ShownPath(full);
  LogLine(L"Start-up refused: the install report \"" + shown + L"\" cannot be read: " + why);
  ShowDialog(L"Error", L"The install report " + shown + L" cannot be read", kOk);
  return false;
}

std::wstring WithoutTrailingDelimiter(const std::wstring& Path) {
  return Path.empty() ? Path : platform::ExcludeTrailingPathDelimiter(ResolvePath(Path));
}

// A report from the working folder stands in only for the application that this uninstaller
// belongs to: one whose install folder is the program's own folder, or any when the program's
// folder is no application's install folder (a standalone uninstaller run from a folder of
// reports). Otherwise it would uninstall another application than the record's.
bool MayStandIn(const platform::TIniFile& Report) {
  const std::wstring own = WithoutTrailingDelimiter(platform::ExtractFilePath(platform::GetExecutablePath()));
  const std::wstring name = Report.ReadString(L"Application", L"Name", L"");
  const std::wstring folder = Report.ReadString(L"Application", L"Install Path", L"");
  if (platform::IsAbsolutePath(folder) && platform::SameFileName(WithoutTrailingDelimiter(folder), own)) return true;
  for (const TInstallRecord& record : ReadAllInstallRecords()) {
    if (!platform::SameFileName(ResolvedRecordFolder(record), own)) continue;
    const std::wstring text = L"The install report " + ShownPath(platform::GetFullPath(Report.GetFileName())) +
                              L" belongs to " + name + L" in " + folder;
    LogLine(L"Start-up refused: " + text + L"; this uninstaller's folder is the install folder of " + record.Shown());
    ShowDialog(L"Error", text, kOk);
    return false;
  }
  return true;
}

// FromWorkingFolder: the report was found in the working folder, not beside the program.
bool FindUnnamedReport(std::wstring& ReportFile, bool& FromWorkingFolder) {
  ReportFile = platform::IncludeTrailingPathDelimiter(platform::ExtractFilePath(platform::GetExecutablePath())) +
               L"InstallReport.ini";
  if (!platform::FileExists(ReportFile)) {
    for (const std::wstring& name : platform::ListFileNames(platform::GetCurrentDir()))
      if (name.find(L"InstallReport") != std::wstring::npos) {
        ReportFile = L".\\" + name;
        FromWorkingFolder = true;
      }
  }
  if (platform::FileExists(ReportFile)) return true;
  LogLine(L"Start-up refused: no install report found (last tried \"" + ReportFile + L"\")");
  ShowDialog(L"Error", L"The uninstaller cannot start as there is no install report file avalabile", kOk);
  return false;
}

}  // namespace

bool FindInstallReport(TRunState& Run, const std::wstring& CheckedDigest) {
  const std::wstring named = CommandLineSwitches().Value(TSwitch::Report);
  bool fromWorkingFolder = false;
  if (!(named.empty() ? FindUnnamedReport(Run.ReportFile, fromWorkingFolder) : FindNamedReport(Run.ReportFile, named)))
    return false;
  LogLine(L"Install report: \"" + platform::GetFullPath(Run.ReportFile) + L"\"");
  if (!LoadInstallReport(Run, Run.ReportFile, CheckedDigest, fromWorkingFolder)) return false;
  Run.Options.RemoveProgramData = true;
  return true;
}

bool LoadInstallReport(TRunState& Run, const std::wstring& FileName, const std::wstring& CheckedDigest,
                       bool FromWorkingFolder) {
  AppOptions& Options = Run.Options;
  const platform::TIniFile report(FileName);
  const std::string& bytes = report.GetBytes();
  const TSha256Digest digest = Sha256(bytes.data(), bytes.size());
  Run.ReportDigest = HexText(digest.data(), digest.size());
  // A relocated copy is handed the digest of the report that its first process checked: a
  // report rewritten in between is not the report the caller's run was judged on.
  if (!CheckedDigest.empty() && CheckedDigest != Run.ReportDigest) {
    const std::wstring text = L"The install report " + ShownPath(platform::GetFullPath(FileName)) +
                              L" changed while the uninstaller restarted from its temporary copy";
    LogLine(L"Start-up refused: " + text);
    ShowDialog(L"Error", text, kOk);
    return false;
  }
  if (const std::wstring version = report.ReadString(L"Report", L"Report Version", L""); !IsKnownReportVersion(version)) {
    LogLine(L"Start-up refused: report version \"" + version + L"\" is not " + kReportVersion);
    ShowDialog(L"Error", L"The installer report version is mismatched. Installation cannot continue", kOk);
    return false;
  }
  if (FromWorkingFolder && !MayStandIn(report)) return false;
  Options.AppName = report.ReadString(L"Application", L"Name", L"");
  Options.InstallPath = report.ReadString(L"Application", L"Install Path", L"");
  Options.AppDataPath = report.ReadString(L"Application", L"Data Path", L"");
  Options.ExeLocation = report.ReadString(L"Application", L"Executable", L"");
  Options.CreateStartMenu = IsReportFlagSet(report.ReadString(L"Configuration", L"Shortcut-Menu", L""));
  Options.CreateDesktop = IsReportFlagSet(report.ReadString(L"Configuration", L"Shortcut-Desktop", L""));
  // The report names no product version; the record the installer wrote beside it does.
  std::wstring version;
  for (size_t i = 0; LogWanted() && version.empty() && i < kRecordPlaces.size(); ++i)
    if (const auto record = ReadInstallRecord(kRecordPlaces[i], Options.AppName)) version = record->Version;
  LogLine(L"Application \"" + Options.AppName + L"\"" + (version.empty() ? L"" : L" version " + version) +
          L" (report version " + kReportVersion + L"), install folder \"" + Options.InstallPath + L"\", data folder \"" +
          Options.AppDataPath + L"\"");
  return true;
}

}  // namespace app
