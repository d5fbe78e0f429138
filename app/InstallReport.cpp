// The install report: found by its name on the command line or beside the program, read
// into Options.
#include "app/InstallReport.hpp"

#include <windows.h>

#include "app/ConsoleAndDialogs.hpp"
#include "app/Options.hpp"
#include "app/ReportValues.hpp"
#include "app/Switches.hpp"
#include "app/UninstallLog.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/IniFile.hpp"

namespace app {

std::wstring ReportFile;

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
bool FindNamedReport(const std::wstring& Named) {
  ReportFile = Named;
  const std::wstring why = WhyUnreadable(Named);
  if (why.empty()) return true;
  const std::wstring full = platform::GetFullPath(Named);
  const std::wstring shown = full.empty() ? Named : ShownPath(full);
  LogLine(L"Start-up refused: the install report \"" + shown + L"\" cannot be read: " + why);
  ShowDialog(L"Error", L"The install report " + shown + L" cannot be read", kOk);
  return false;
}

bool FindUnnamedReport() {
  ReportFile = platform::IncludeTrailingPathDelimiter(platform::ExtractFilePath(platform::GetExecutablePath())) +
               L"InstallReport.ini";
  if (!platform::FileExists(ReportFile)) {
    for (const std::wstring& name : platform::ListFileNames(platform::GetCurrentDir()))
      if (name.find(L"InstallReport") != std::wstring::npos) ReportFile = L".\\" + name;
  }
  if (platform::FileExists(ReportFile)) return true;
  LogLine(L"Start-up refused: no install report found (last tried \"" + ReportFile + L"\")");
  ShowDialog(L"Error", L"The uninstaller cannot start as there is no install report file avalabile", kOk);
  return false;
}

}  // namespace

bool FindInstallReport() {
  const std::wstring named = CommandLineSwitches().Value(TSwitch::Report);
  if (!(named.empty() ? FindUnnamedReport() : FindNamedReport(named))) return false;
  LogLine(L"Install report: \"" + platform::GetFullPath(ReportFile) + L"\"");
  if (!LoadInstallReport(ReportFile)) return false;
  Options.RemoveProgramData = true;
  return true;
}

bool LoadInstallReport(const std::wstring& FileName) {
  const platform::TIniFile report(FileName);
  if (const std::wstring version = report.ReadString(L"Report", L"Report Version", L""); !IsKnownReportVersion(version)) {
    LogLine(L"Start-up refused: report version \"" + version + L"\" is not " + kReportVersion);
    ShowDialog(L"Error", L"The installer report version is mismatched. Installation cannot continue", kOk);
    return false;
  }
  Options.AppName = report.ReadString(L"Application", L"Name", L"");
  Options.InstallPath = report.ReadString(L"Application", L"Install Path", L"");
  Options.AppDataPath = report.ReadString(L"Application", L"Data Path", L"");
  Options.ExeLocation = report.ReadString(L"Application", L"Executable", L"");
  Options.CreateStartMenu = IsReportFlagSet(report.ReadString(L"Configuration", L"Shortcut-Menu", L""));
  Options.CreateDesktop = IsReportFlagSet(report.ReadString(L"Configuration", L"Shortcut-Desktop", L""));
  LogLine(L"Application \"" + Options.AppName + L"\", install folder \"" + Options.InstallPath + L"\", data folder \"" +
          Options.AppDataPath + L"\"");
  return true;
}

}  // namespace app
