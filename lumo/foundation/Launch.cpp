/*
 * Maps Elevate to the shell verb runas, which makes Windows ask for elevation, and Show to the
 * first window state.
 */
#include "lumo/foundation/Launch.hpp"

#include <windows.h>

#include "platform/system/Shell.hpp"

namespace lumo {

void ShellRun(const std::wstring& FileName, bool Show, const std::wstring& Parameters, bool Elevate,
              const std::wstring& Directory) {
  platform::ShellExecuteVerb(Elevate ? L"runas" : L"open", FileName, Parameters, Directory, Show ? SW_SHOWNORMAL : SW_HIDE);
}

}  // namespace lumo
