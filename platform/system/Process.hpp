#pragma once
// Facts about processes: the running ones, the parent of this one, the executable and command
// line of another, asking one to end and waiting for it to.
#include <cstddef>
#include <string>
#include <vector>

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
// One entry of the system's process snapshot, as the snapshot gives it.
struct TProcessEntry {
  unsigned long Pid = 0;
  unsigned long ParentPid = 0;
  std::wstring ExeFile;  // the executable's file name, no folder
  long Threads = 0;
  long Priority = 0;
  unsigned long ModuleId = 0;  // always 0 nowadays
  unsigned long Flags = 0;     // always 0 nowadays
};
// Every running process, in the order of the system's snapshot; empty when none can be taken.
// The one walk of the snapshot that the libraries and the uninstaller share.
std::vector<TProcessEntry> SnapshotProcesses();
// The address of an open process's environment block (query rights) and its parent, as the
// system records them; false when the system does not say.
bool QueryProcessBasics(void* Process, const void*& EnvironmentBlock, unsigned long& ParentPid);
// The command line from an open process's own parameter block (query and read rights), at
// most MaxLength characters. Works for processes of this program's bitness; empty otherwise.
std::wstring ReadProcessCommandLine(void* Process, std::size_t MaxLength);

struct TProcessImage {
  unsigned long Pid = 0;
  unsigned long ParentPid = 0;
  // The full path of its executable as the system names it (limited query rights, so other
  // accounts' processes are named too); empty when it cannot be opened.
  std::wstring Image;
};
// Every running process, in the order of the system's snapshot; empty when none can be taken.
std::vector<TProcessImage> ListProcessImages();
// This process and the processes that started it, parent after child, as far as the snapshot
// Processes records them.
std::vector<unsigned long> AncestryOf(unsigned long Pid, const std::vector<TProcessImage>& Processes);

// Asks process Pid to close, as if its windows were closed (the system's task-kill command,
// no force, from the system folder); does not wait and reports nothing.
void AskProcessToEnd(unsigned long Pid);

// Waits until process Pid has ended, at most TimeoutMs; true when it has. A process that
// cannot be opened is ended only when the system knows none of that number.
bool WaitForProcessEnd(unsigned long Pid, unsigned long TimeoutMs);

}  // namespace platform
