#pragma once
// What stays whole inside the folders that an uninstall removes: another application installed
// inside them (a folder that holds an InstallReport.ini, or that an uninstall record names),
// and the data folder when it is kept but lies inside the install folder. The folders above
// such a folder stay too.
#include <optional>
#include <string>
#include <vector>

#include "app/run/RunState.hpp"

namespace app {

class TKeptFolders {
 public:
  // Reads the uninstall records once, for the folders they name inside the install folder or
  // the data folder (Options, as the targets were resolved), and notes whether the data folder
  // is kept. Call once the data folder's fate is settled.
  void Prepare(const AppOptions& Options);
  // Why Folder (a full path inside a target, with or without the long-path prefix) stays
  // whole; none when it goes.
  std::optional<std::wstring> WhyKept(const std::wstring& Folder) const;

 private:
  struct TNested {
    std::wstring Folder;  // resolved
    std::wstring Name;
  };
  std::vector<TNested> FNested;
  std::wstring FKeptData;  // the data folder when this uninstall keeps it
};

// The line that names a folder kept whole, and why.
std::wstring KeptFolderLine(const std::wstring& Folder, const std::wstring& Why);

}  // namespace app
