#include "app/steps/RecordStep.hpp"


#include <windows.h>

#include <optional>

#include "app/output/ConsoleAndDialogs.hpp"
#include "app/run/RunState.hpp"
#include "app/safety/TargetSafety.hpp"
#include "app/output/UninstallLog.hpp"
#include "platform/system/Registry.hpp"

namespace app {
namespace {

// What JudgeRecords said before the first step.
std::optional<std::vector<TRecordJudgement>> Prepared;

}  // namespace

std::vector<TRecordJudgement> JudgeRecords(const AppOptions& Options) {
  if (!IsPlainName(Options.AppName)) return {};
  return JudgeInstallRecords(Options.AppName, Options.InstallPath);
}

void PrepareRecordStep(const AppOptions& Options) { Prepared = JudgeRecords(Options); }

void RemoveUninstallRecord(TRunState& Run) {
  const AppOptions& Options = Run.Options;
  if (!IsPlainName(Options.AppName)) return;
  const std::vector<TRecordJudgement> judged = Prepared ? *Prepared : JudgeRecords(Options);
  if (judged.empty()) LogLine(L"Uninstall record \"" + Options.AppName + L"\": not there");
  for (const TRecordJudgement& judgement : judged) {
    const TInstallRecord& record = judgement.Record;
    if (!judgement.Ours) {
      ConsoleWrite(L"(!) " + KeptRecordLine(record));
      LogLine(KeptRecordLine(record));
      continue;
    }
    // Opened and deleted in the record's own view, so that a 32-bit record is never taken for
    // the 64-bit one of the same name.
    platform::TRegistry reg(KEY_ALL_ACCESS | record.Place->View);
    reg.SetRootKey(record.Place->Root);
    const std::wstring key = kUninstallKey + record.Key;
    if (!reg.KeyExists(key)) {
      LogLine(L"Uninstall record " + record.Shown() + L": not there");
      continue;
    }
    // A record that stays (a run without administrator rights, say) keeps the application in
    // Apps & features: the step fails, and the caller hears of it.
    if (reg.DeleteKey(key)) {
      CountRemoved(1);
      LogLine(L"Removed uninstall record " + record.Shown());
      continue;
    }
    const std::wstring line = L"Cannot remove uninstall record " + record.Shown() + L": " + ErrorText(GetLastError());
    ConsoleWrite(L"(!) " + line);
    LogLine(line);
    Run.UninstallError = true;
  }
}

}  // namespace app
