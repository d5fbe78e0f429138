#include "app/safety/ApplicationProcesses.hpp"

#include <windows.h>

#include <algorithm>

#include "app/run/RunState.hpp"
#include "app/safety/ProtectedFolders.hpp"
#include "app/safety/TargetSafety.hpp"
#include "app/output/UninstallLog.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Process.hpp"
#include "platform/ui/Application.hpp"

namespace app {
namespace {

// Each process's windows, for WM_CLOSE.
BOOL CALLBACK PostClose(HWND Window, LPARAM Pids) {
  DWORD pid = 0;
  GetWindowThreadProcessId(Window, &pid);
  const auto& wanted = *reinterpret_cast<const std::vector<unsigned long>*>(Pids);
  if (std::find(wanted.begin(), wanted.end(), pid) != wanted.end()) PostMessageW(Window, WM_CLOSE, 0, 0);
  return TRUE;
}

struct TWatched {
  TApplicationProcess Process;
  platform::UniqueKernelHandle Handle;
};

}  // namespace

std::wstring Described(const TApplicationProcess& Process) {
  return L"\"" + Process.Image + L"\" (process " + std::to_wstring(Process.Pid) + L")";
}

std::vector<TApplicationProcess> FindApplicationProcesses(const AppOptions& Options) {
  std::vector<TApplicationProcess> found;
  if (Options.InstallPath.empty() || !platform::DirectoryExists(Options.InstallPath)) return found;
  // The folder and the executable as the system names them: an image started through another
  // drive letter or a short name is named the same way.
  const std::wstring folder = FinalPath(Options.InstallPath);
  const std::wstring exe = Options.ExeLocation.empty() ? std::wstring() : FinalPath(Options.ExeLocation);
  const std::vector<platform::TProcessImage> processes = platform::ListProcessImages();
  const std::vector<unsigned long> ours = platform::AncestryOf(GetCurrentProcessId(), processes);
  for (const platform::TProcessImage& process : processes) {
    if (process.Image.empty() || std::find(ours.begin(), ours.end(), process.Pid) != ours.end()) continue;
    const std::wstring image = FinalPath(process.Image);
    const std::wstring named = image.empty() ? process.Image : image;
    const bool inside = IsWithin(named, folder) || IsWithin(named, Options.InstallPath);
    const bool isExe = !exe.empty() && IsWithin(named, exe) && IsWithin(exe, named);
    if (inside || isExe) found.push_back({process.Pid, named});
  }
  return found;
}

std::vector<TApplicationProcess> AskToClose(const std::vector<TApplicationProcess>& Processes,
                                            unsigned long TimeoutMs, bool PumpMessages) {
  std::vector<TWatched> watched;
  std::vector<TApplicationProcess> still;
  std::vector<unsigned long> pids;
  for (const TApplicationProcess& process : Processes) {
    platform::UniqueKernelHandle handle(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process.Pid)));
    if (!handle) {
      // Refused is not ended: a process of another account may well still run.
      const DWORD code = GetLastError();
      if (code == ERROR_INVALID_PARAMETER) {
        LogLine(L"Process " + Described(process) + L": ended before it was asked to close");
        continue;
      }
      LogLine(L"Process " + Described(process) + L": cannot be watched (" + platform::SystemErrorMessage(code) +
              L", error " + std::to_wstring(code) + L")");
      still.push_back(process);
      continue;
    }
    LogLine(L"Process " + Described(process) + L": asked to close");
    pids.push_back(process.Pid);
    watched.push_back({process, std::move(handle)});
  }
  EnumWindows(PostClose, reinterpret_cast<LPARAM>(&pids));
  const ULONGLONG deadline = GetTickCount64() + TimeoutMs;
  while (!watched.empty()) {
    std::vector<HANDLE> handles;
    for (const TWatched& w : watched)
      if (handles.size() < MAXIMUM_WAIT_OBJECTS - 1) handles.push_back(w.Handle.get());
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    const DWORD count = static_cast<DWORD>(handles.size());
    const DWORD woke = PumpMessages ? MsgWaitForMultipleObjects(count, handles.data(), FALSE, left, QS_ALLINPUT)
                                    : WaitForMultipleObjects(count, handles.data(), FALSE, left);
    if (woke < WAIT_OBJECT_0 + count) {
      LogLine(L"Process " + Described(watched[woke - WAIT_OBJECT_0].Process) + L": closed");
      watched.erase(watched.begin() + (woke - WAIT_OBJECT_0));
    } else if (PumpMessages && woke == WAIT_OBJECT_0 + count) {
      platform::Application->ProcessMessages();
    } else {
      break;  // the time is up
    }
  }
  for (const TWatched& w : watched) {
    LogLine(L"Process " + Described(w.Process) + L": still running after " + std::to_wstring(TimeoutMs / 1000) + L" s");
    still.push_back(w.Process);
  }
  return still;
}

std::vector<TApplicationProcess> EndProcesses(const std::vector<TApplicationProcess>& Processes) {
  std::vector<TApplicationProcess> still;
  for (const TApplicationProcess& process : Processes) {
    platform::UniqueKernelHandle handle(
        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(process.Pid)));
    const bool ended = handle && TerminateProcess(handle.get(), 1) &&
                       WaitForSingleObject(handle.get(), 5000) == WAIT_OBJECT_0;
    const DWORD code = ended ? 0 : GetLastError();
    LogLine(L"Process " + Described(process) +
            (ended ? L": ended" : L": cannot be ended (" + platform::SystemErrorMessage(code) + L", error " +
                                      std::to_wstring(code) + L")"));
    if (!ended) still.push_back(process);
  }
  return still;
}

}  // namespace app
