#pragma once
// Where the log lies, against the folders that the uninstall removes: a log inside one of
// them would be deleted while it is written.
#include <string>

namespace app {

// True when the file Log (written as the command line names it; it may not exist yet) lies in
// Folder, by its name as written or by where links on its way lead.
bool LogPathLiesIn(const std::wstring& Log, const std::wstring& Folder);
// True when the open log lies in Folder.
bool LogLiesIn(const std::wstring& Folder);

}  // namespace app
