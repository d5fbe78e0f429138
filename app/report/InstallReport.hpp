#pragma once
// Finding the install report and reading it into Options. Each refusal is logged and shown.
#include <string>

#include "app/run/RunState.hpp"

namespace app {

// The report that "-r" names, else InstallReport.ini beside the program, else a file named
// like it in the working folder (Run's ReportFile); then loaded.
bool FindInstallReport(TRunState& Run, const std::wstring& CheckedDigest);
// Reads FileName into Run's Options and ReportDigest. A relocated copy passes the digest of the
// report that its first process checked as CheckedDigest (else empty): a report rewritten in
// between is refused. A report FromWorkingFolder must belong to this uninstaller's folder.
bool LoadInstallReport(TRunState& Run, const std::wstring& FileName, const std::wstring& CheckedDigest,
                       bool FromWorkingFolder);

}  // namespace app
