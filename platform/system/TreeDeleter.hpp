#pragma once
// Deletes a folder with everything in it, depth first: each file, then each emptied folder,
// then the folder itself. Read-only entries go too. A junction or symbolic link is removed
// itself, never followed. An entry that cannot be deleted stays, and so do the folders that
// still hold it; the caller hears of each such entry and may arrange for it to go later.
#include <functional>
#include <string>

namespace platform {

class TTreeDeleter {
 public:
  // An entry that could not be deleted, as a "\\?\" path, with the system's error code.
  // Returns true when the entry will go later, so that the folders left only because of
  // such entries are reported through OnFolderPending.
  std::function<bool(const std::wstring& Path, unsigned long Code)> OnEntryLeft;
  // A folder that stays only because of entries that will go later.
  std::function<void(const std::wstring& Path)> OnFolderPending;

  // Raises EInOutError when Folder is not a valid folder path (empty or relative). A missing
  // folder is nothing to do.
  void Run(const std::wstring& Folder);

  // What the last Run removed.
  unsigned long FilesDeleted() const { return FFiles; }
  unsigned long FoldersDeleted() const { return FFolders; }

 private:
  bool DeleteContents();
  bool DeleteFolder(unsigned long Attributes);
  bool Left(unsigned long Code);

  std::wstring FPath;  // one buffer for every path of the walk
  unsigned long FFiles = 0, FFolders = 0;
};

}  // namespace platform
