// Program entry of uninstaller.exe.
#include <windows.h>

#include <exception>

#include "app/output/ConsoleAndDialogs.hpp"
#include "app/relocation/HandOver.hpp"
#include "app/run/Options.hpp"
#include "app/ProgramFlow.hpp"
#include "app/output/UninstallLog.hpp"
#include "platform/core/TextEncoding.hpp"

namespace {

// The last word of a run that an error ended: the caller and the log hear of it, and a first
// process waiting for this copy gets the status.
int Stopped(const std::wstring& What) {
  const std::wstring text = L"The uninstaller stopped on an unexpected error" + (What.empty() ? L"" : L": " + What);
  try {
    app::ConsoleWrite(L"<!> " + text);
    app::LogLine(text);
    app::CompleteHandOver(app::kExitStepFailed);
    app::LogSummary(app::kExitStepFailed);
  } catch (...) {
  }
  return app::kExitStepFailed;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    return app::RunUninstaller();
  } catch (const std::exception& error) {
    return Stopped(platform::FromUtf8(error.what()));
  } catch (...) {
    return Stopped(L"");
  }
}
