#pragma once
// Facts about processes: the parent of this one, the executable of another, waiting for one to end.
#include <cstddef>
#include <string>

namespace platform {

// Identifier of the process that started this one, or 0 when it cannot be found.
unsigned long GetParentProcessId();
// Full path of the main module of process Pid, opened with query and read rights; empty
// when it cannot be opened (it has ended, or belongs to someone else).
std::wstring GetProcessImagePath(unsigned long Pid);
// The main module's path of an open process handle (query and read rights) as the system
// writes it into a buffer of Capacity characters: a longer path comes back cut, with the
// length the system reports; empty on failure.
std::wstring ReadModuleFileName(void* Process, std::size_t Capacity);
// Waits until process Pid has ended, at most TimeoutMs; true when it has.
bool WaitForProcessEnd(unsigned long Pid, unsigned long TimeoutMs);

}  // namespace platform
