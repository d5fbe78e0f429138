#pragma once
// Entries that are in use when the uninstaller deletes them. An elevated run has them deleted
// at the next restart and says that a restart finishes the job.
#include <string>

#include "platform/system/TreeDeleter.hpp"

namespace app {

// True for the system errors that mean "another process uses it".
bool IsInUseError(unsigned long Code);
// Schedules Path (a file, or a folder that will be empty by then) for deletion at the next
// restart. Only an elevated process can, and only for what lies under a Program Files folder;
// false otherwise or when the system refuses.
bool ScheduleAtRestart(const std::wstring& Path);
enum class TLeftFor {
  Restart,   // it goes at the next restart
  TryAgain,  // not yet judged: it may be let go in a moment
  Nothing,   // it stays
};
// For an entry in use that a tree deleter could not delete (called from its OnEntryLeft, with
// the Entry it offers): moves it, through the deleter's own handle, to a private folder at the
// root of its volume and
// schedules that new name, so that its place is free at once and a file installed there again
// before the restart survives the restart. An entry that cannot be moved (held without delete
// sharing) is, with MayTryAgain, left to be tried again, since scanners and previews hold a
// file for a moment; otherwise it is scheduled by its path. The same limits as
// ScheduleAtRestart. Where names where the entry now is (its new name once moved).
TLeftFor LeaveForRestart(platform::TTreeDeleter::TLeftEntry& Entry, const std::wstring& Path, bool MayTryAgain,
                         std::wstring& Where);
// Once every entry of the run has been left: the private folder goes at the restart too,
// after what it holds.
void FinishRestartScheduling();
// True once anything has been scheduled in this run.
bool RestartPending();

}  // namespace app
