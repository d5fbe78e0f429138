#pragma once
#include <string>

#include "app/run/RunState.hpp"

// Running from a copy: an uninstaller inside the folder it deletes restarts from a copy in a
// private temporary folder, and the copy deletes itself once it has ended.
namespace app {

// True when this process has handed over to a relocated copy and must end; ExitStatus is
// then the status that the copy reported.
bool RelocateToTemp(const TRunState& Run, int& ExitStatus);
// True when this process handed the run over to a relocated copy, whose status it ends with:
// the copy, which ends last, sums the run up.
bool HandedOverToCopy();
// True when this process is a relocated copy, in the private folder that RelocateToTemp made.
bool IsRelocatedCopy();
// A relocated copy holds its own file for as long as it runs and, in a windowed run, ends
// when its first process has gone before the uninstall began. Call before the run.
void BeginCopyRun(const TRunState& Run);
// Whether a windowed copy must end: its first process has gone, or its hand-over was lost,
// before the uninstall began. Says so in the log.
bool CopyAbandoned(const TRunState& Run);
// A relocated copy waits for the process that started it to end, so that its folder can go.
void AwaitHandOver();
// Removes the private folders of earlier relocated copies that no process runs any more.
void RemoveEarlierCopies();
// This executable is deleted once this process has ended (a relocated copy always is).
void ScheduleSelfDeletion();
// The last thing a run does: removes the emptied install folder (retrying for a while, and
// leaving it to the restart under Program Files) and starts the deletion that a relocated
// copy or ScheduleSelfDeletion asks for.
void FinishRun(const TRunState& Run);
// The command line, after "cmd.exe /c ", that deletes Exe and then Folder (when not empty) once
// this process has ended; System is the system folder.
std::wstring SelfDeletionCommand(const std::wstring& System, const std::wstring& Exe, const std::wstring& Folder);
// The wizard's way out: reports to the first process, asks for the self-deletion that "-ad"
// wants, and closes the window.
void PrepareClose(TRunState& Run);

}  // namespace app
