#pragma once
// What the uninstall steps act on, worked out once for the steps and for the dry run.
#include <string>
#include <vector>

#include "lumo/Paths.hpp"

namespace app {

// The path of the application's shortcut in Folder, or empty when step 1 passes it over
// (no such folder, or a name that names no file). The step deletes it only when the report
// says it was created and it exists.
std::wstring ShortcutPath(lumo::TUserFolder Folder);
// The uninstall record's key under HKEY_LOCAL_MACHINE, or empty when the name names no key.
std::wstring UninstallRecordKey();

// An entry that step 2 left in place, neither removed nor scheduled for the restart, and the
// system's reason. Any such entry fails the run.
struct TEntryLeft {
  std::wstring Path;
  std::wstring Reason;
};
// Those entries, in the order in which the deletion met them.
const std::vector<TEntryLeft>& EntriesLeft();

}  // namespace app
