#pragma once
// Entries that are in use when the uninstaller deletes them. An elevated run asks the system
// to delete them at the next restart; the run still succeeds, and says that a restart
// finishes the job.
#include <string>

namespace app {

// True for the system errors that mean "another process uses it".
bool IsInUseError(unsigned long Code);
// Schedules Path (a file, or a folder that will be empty by then) for deletion at the next
// restart. Only an elevated process can, and only for what lies under a Program Files folder;
// false otherwise or when the system refuses.
bool ScheduleAtRestart(const std::wstring& Path);
// True once anything has been scheduled in this run.
bool RestartPending();

}  // namespace app
