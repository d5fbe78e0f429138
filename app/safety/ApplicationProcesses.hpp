#pragma once
// The application's running processes, found by where their executables lie, and the way they
// are asked to close: first politely, as if their windows were closed, then ended.
#include <string>
#include <vector>

#include "app/run/RunState.hpp"

namespace app {

struct TApplicationProcess {
  unsigned long Pid = 0;
  std::wstring Image;  // its executable's full path
};

// The processes whose executable lies inside Options' install folder or is the report's executable,
// compared by the paths the system resolves them to: a program elsewhere that merely shares a
// file name is none of them. Never this process nor those that started it (the first
// uninstaller of a relocated run, waiting for this copy, runs from the install folder).
std::vector<TApplicationProcess> FindApplicationProcesses(const AppOptions& Options);

// Asks each process to close (WM_CLOSE to each of its top-level windows) and waits up to
// TimeoutMs for them to end, the window answering meanwhile when PumpMessages. Logs each
// process and what became of it; returns those still running.
std::vector<TApplicationProcess> AskToClose(const std::vector<TApplicationProcess>& Processes,
                                            unsigned long TimeoutMs, bool PumpMessages);

// Ends each process at once. Logs each; returns those that could not be ended.
std::vector<TApplicationProcess> EndProcesses(const std::vector<TApplicationProcess>& Processes);

// "<image> (process <pid>)".
std::wstring Described(const TApplicationProcess& Process);

}  // namespace app
