#pragma once
// The log that "-log <file>" asks for: UTF-8, appended, one time-stamped line per action.
// A relocated copy appends to the same file, so each line names the process that wrote it.
#include <string>

namespace app {

// Lines logged from now until the log opens are kept, and written after its first lines: the
// log is opened only once it is known not to lie in a folder that the run removes.
void HoldLogLines();
// The log will not be opened: the lines kept for it go.
void DropHeldLogLines();
// Opens FileName for appending. Raises EInOutError when it cannot be opened.
void OpenLog(const std::wstring& FileName);
bool LogOpen();
// True when lines logged now are written: the log is open, or its lines are held for it.
bool LogWanted();
// The open log's full path; empty when no log is open.
const std::wstring& OpenLogName();
// Writes one line when a log is open; otherwise does nothing.
void LogLine(const std::wstring& Text);
// One line for an entry removed, kept with others and written in large pieces: a tree of
// thousands of entries costs the uninstall next to nothing. Written before the next LogLine.
void LogEntryRemoved(const std::wstring& Path, bool Folder);
// The first lines of a run: the uninstaller's version, the Windows version, the account and
// whether it is elevated, and the command line as this process was given it; then the lines
// held until the log opened.
void LogRunStart();

// The tally behind the last line: entries removed, and entries left in place (those left to
// the restart among them).
void CountRemoved(unsigned long Entries);
void CountLeft(unsigned long Entries);
// The last line: what was removed and left, whether a restart is needed, and the status.
void LogSummary(int Status, bool RestartNeeded);
// The system's text for an error code with the code beside it: "Access is denied (error 5)".
std::wstring ErrorText(unsigned long Code);
// The path without the "\\?\" prefix that long paths are handed to the system with.
std::wstring ShownPath(const std::wstring& Path);

}  // namespace app
