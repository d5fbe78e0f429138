#pragma once
// The hand-over between an uninstaller that runs from the install folder and its relocated
// copy. The first process starts the copy with its own standard handles and serves a report
// pipe named after the copy's private folder; it waits, and ends with the status that the copy
// reports once the copy has done everything but removing the first process's file. The copy
// accepts the hand-over only from that process: its parent, running the same program, serving
// that pipe. It then waits for the first process to end, removes that file and the emptied
// install folder.
#include <string>

#include "app/run/RunState.hpp"

namespace app {

// First process: starts Copy with Parameters in Directory, handing on the ReportDigest of the
// report it checked, and waits for its report; returns the status to end with (1, with a
// console line, when the copy ends without reporting). Raises EOSError when the copy cannot be
// started.
int StartCopyAndWait(const std::wstring& Copy, const std::wstring& Parameters, const std::wstring& Directory,
                     const std::wstring& ReportDigest);

// Copy: takes the channel that the first process passed on, when there is one, and names the
// first process's file in Run. Call once, before the first console line.
void AcceptHandOver(TRunState& Run);
bool HandOverAccepted();
// Copy: a hand-over was offered on this copy's own channel but could not be taken, as when the
// first process was ended before the copy reached it.
bool HandOverLost();
// Copy: the digest (TRunState's ReportDigest) of the report that the first process
// checked, when it waits for this copy; else empty.
const std::wstring& HandedOverReportDigest();
// Copy: the first process when it waits for this copy (a handle that may be waited on, held
// until this process ends), else null.
void* HandOverFirstProcess();
// Copy: reports Status to the first process, waits for it to end and, when the folder step
// has run, removes its file (then Run's FirstUninstallerRemoved is set). Runs once; does
// nothing without a hand-over.
void CompleteHandOver(TRunState& Run, int Status);

}  // namespace app
