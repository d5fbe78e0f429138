#pragma once
// Step 3: the uninstall records of this installation, in every place an installer may have
// written one (HKLM in both views, HKCU), go; a same-named record of another installation stays.
#include <vector>

#include "app/report/InstallRecords.hpp"
#include "app/run/RunState.hpp"

namespace app {

// The records under Options' application name, judged against the report's install folder as it
// exists now. Empty when the name names no key.
std::vector<TRecordJudgement> JudgeRecords(const AppOptions& Options);
// Judges the records before anything goes: the folder a record names is resolved as it exists.
void PrepareRecordStep(const AppOptions& Options);
// Step 3: removes each record judged this installation's, and names each one kept. A record
// that stays sets Run's UninstallError.
void RemoveUninstallRecord(TRunState& Run);

}  // namespace app
