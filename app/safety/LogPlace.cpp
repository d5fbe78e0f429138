// Where the log lies, against the folders that the uninstall removes.
#include "app/safety/LogPlace.hpp"

#include "app/output/UninstallLog.hpp"
#include "app/safety/ProtectedFolders.hpp"
#include "app/safety/TargetSafety.hpp"
#include "platform/system/Files.hpp"

namespace app {

bool LogPathLiesIn(const std::wstring& Log, const std::wstring& Folder) {
  if (Folder.empty()) return false;
  if (IsWithin(ResolvePath(Log), Folder)) return true;
  const std::wstring folder = FinalPath(Folder);
  if (folder.empty()) return false;
  // The log may not exist yet: then the folder it would be made in tells.
  std::wstring log = FinalPath(Log);
  if (log.empty()) {
    const std::wstring full = platform::GetFullPath(Log);
    const std::wstring parent = FinalPath(platform::ExtractFilePath(full));
    if (!parent.empty()) log = platform::IncludeTrailingPathDelimiter(parent) + platform::ExtractFileName(full);
  }
  return !log.empty() && IsWithin(log, folder);
}

bool LogLiesIn(const std::wstring& Folder) {
  const std::wstring& log = OpenLogName();
  return !log.empty() && LogPathLiesIn(log, Folder);
}

}  // namespace app
