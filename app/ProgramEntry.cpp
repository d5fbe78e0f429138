// Program entry of uninstaller.exe.
#include <windows.h>

#include <exception>

#include "app/output/ConsoleAndDialogs.hpp"
#include "app/relocation/HandOver.hpp"
#include "app/run/RunState.hpp"
#include "app/ProgramFlow.hpp"
#include "app/output/UninstallLog.hpp"
#include "app/steps/LockedFiles.hpp"
#include "platform/core/TextEncoding.hpp"

namespace {

// The last word of a run that an error ended: the caller and the log hear of it, and a first
// process waiting for this copy gets the status.
int Stopped(app::TRunState& Run, const std::wstring& What) {
  const std::wstring text = L"The uninstaller stopped on an unexpected error" + (What.empty() ? L"" : L": " + What);
  try {
    app::ConsoleWrite(L"<!> " + text);
    app::LogLine(text);
    app::CompleteHandOver(Run, app::kExitStepFailed);
    app::LogSummary(app::kExitStepFailed, app::RestartPending());
  } catch (...) {
  }
  return app::kExitStepFailed;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The one state of the run, handed down to every part of it.
  app::TRunState run;
  try {
    return app::RunUninstaller(run);
  } catch (const std::exception& error) {
    return Stopped(run, platform::FromUtf8(error.what()));
  } catch (...) {
    return Stopped(run, L"");
  }
}
