#pragma once
// The one background thread of the process: it waits for kernel objects, posting a message to
// a window when one is signalled, and runs short jobs off the main thread. Under Wine every
// thread holds about a megabyte of memory (and the stack of the thread that ended last stays
// held), and a thread-pool wait brings two threads (the pool's worker and its wait thread);
// the process's waits and jobs share this one instead. It starts with the first wait or job
// and lives as long as the process.
#include <windows.h>

#include <cstdint>
#include <functional>

namespace platform {

using TWaitId = std::uint64_t;

// Posts Message (0, 0) to Window each time Object is signalled, or only the first time when
// Once. An auto-reset event is reset by the wait; an object that stays signalled (a process,
// a manual-reset event) must be waited for Once. Raises Exception when no wait can be made.
TWaitId AddWait(HANDLE Object, HWND Window, UINT Message, bool Once);

// Returns once the thread no longer waits for the object and posts nothing more for it (after
// a job that runs, if one does).
void RemoveWait(TWaitId Id);

// Runs Job on the background thread, soon; waits are not served while it runs, so it must be
// short. An exception it raises is dropped. Raises Exception when the thread cannot start.
void RunInBackground(std::function<void()> Job);

}  // namespace platform
