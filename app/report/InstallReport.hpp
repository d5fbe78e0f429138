#pragma once
// Finding the install report and reading it into Options. Each refusal is logged and shown.
#include <string>

namespace app {

extern std::wstring ReportFile;  // the report that this run reads, as it was found

// The report that "-r" names, else InstallReport.ini beside the program, else a file named
// like it in the working folder; then loaded.
bool FindInstallReport();
bool LoadInstallReport(const std::wstring& FileName);
// The SHA-256 of the report's bytes as LoadInstallReport read them, in hexadecimal: a
// relocated copy must act on the very report that this process checked.
const std::wstring& ReportDigest();

}  // namespace app
