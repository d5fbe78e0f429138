#pragma once
// The one thread of the process that waits for kernel objects and posts a message to a window
// when one is signalled. Under Wine every thread costs about a megabyte of memory, and a
// thread-pool wait brings two (the pool's worker and its wait thread); the process's waits
// share this one instead. It starts with the first wait and lives as long as the process.
#include <windows.h>

#include <cstdint>

namespace platform {

using TWaitId = std::uint64_t;

// Posts Message (0, 0) to Window each time Object is signalled, or only the first time when
// Once. An auto-reset event is reset by the wait; an object that stays signalled (a process,
// a manual-reset event) must be waited for Once. Raises Exception when no wait can be made.
TWaitId AddWait(HANDLE Object, HWND Window, UINT Message, bool Once);

// Returns once the thread no longer waits for the object and posts nothing more for it.
void RemoveWait(TWaitId Id);

}  // namespace platform
