#pragma once
// What stays whole inside the folders that an uninstall removes: another application installed
// inside them (a folder that holds an InstallReport.ini, or that an uninstall record names),
// and the data folder when it is kept but lies inside the install folder. The folders above
// such a folder stay too.
#include <optional>
#include <string>
#include <vector>

namespace app {

class TKeptFolders {
 public:
  // Reads the uninstall records once, for the folders they name inside the install folder or
  // the data folder (Options, as the targets were resolved).
  void Prepare();
  // Why Folder (a full path inside a target, with or without the long-path prefix) stays
  // whole; none when it goes.
  std::optional<std::wstring> WhyKept(const std::wstring& Folder) const;

 private:
  struct TNested {
    std::wstring Folder;  // resolved
    std::wstring Name;
  };
  std::vector<TNested> FNested;
};

// The line that names a folder kept whole, and why.
std::wstring KeptFolderLine(const std::wstring& Folder, const std::wstring& Why);

}  // namespace app
