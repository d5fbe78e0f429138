#pragma once
// The uninstaller's command line, read in one place: every parameter in order, "/" read as
// "-" (lumo::GetParameter), with what start-up needs before the switch pass.
#include <string>
#include <vector>

namespace app {

struct TSwitches {
  std::vector<std::wstring> Parameters;  // from the first to the last
  std::wstring ReportFile;               // the parameter after the first "-r"; empty when none
  bool Silent = false;                   // "-silent" anywhere
  bool List = false;                     // "-list" anywhere: a dry run
  bool Log = false;                      // "-log" anywhere
  std::wstring LogFile;                  // the parameter after the first "-log"; empty when none
};

// What the parameters ask for; every comparison is exact and case-sensitive.
TSwitches ScanSwitches(std::vector<std::wstring> Parameters);
// This process's command line, scanned at the first call.
const TSwitches& CommandLineSwitches();

}  // namespace app
