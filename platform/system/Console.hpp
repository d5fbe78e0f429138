#pragma once
// The console of the command interpreter that started this GUI program, or the pipe or file
// that its caller gave as standard output. One console per process: the only state is whether
// this process has attached its parent's.
#include <string>

namespace platform {

// True between a successful AttachParentConsole and DetachParentConsole.
extern bool ParentConsoleAttached;

// Full path of the executable of the process that started this one, or empty.
std::wstring GetParentProcessImagePath();
// True when that parent is cmd.exe, powershell.exe or pwsh.exe (asked once a run).
bool StartedFromCommandInterpreter();
// True when the standard output that this process was started with is a pipe or a file.
bool StandardOutputRedirected();
// Attaches the parent's console when the parent is a command interpreter or when forced;
// false when it was attached already or is not attached now.
bool AttachParentConsole(bool Force);
// Writes Text and a line end to the given standard output when it is a pipe or a file
// (in UTF-8), else to the console, attaching first when needed.
// Raises EInOutError when the write fails.
void WriteConsoleLine(const std::wstring& Text);
void DetachParentConsole();

}  // namespace platform
