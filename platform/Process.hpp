#pragma once
// Facts about processes: the parent of this one, the executable of another, waiting for one to end.
#include <string>

namespace platform {

// Identifier of the process that started this one, or 0 when it cannot be found.
unsigned long GetParentProcessId();
// Full path of the main module of process Pid, opened with query and read rights; empty
// when it cannot be opened (it has ended, or belongs to someone else).
std::wstring GetProcessImagePath(unsigned long Pid);
// Waits until process Pid has ended, at most TimeoutMs; true when it has.
bool WaitForProcessEnd(unsigned long Pid, unsigned long TimeoutMs);

}  // namespace platform
