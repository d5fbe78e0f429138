#pragma once
// Deletes a folder with everything in it, depth first: each file, then each emptied folder,
// then the folder itself. Read-only entries go too. An entry that cannot be deleted stays, and
// so do the folders that still hold it; the caller hears of each such entry and may arrange
// for it to go later.
//
// Someone may change the tree while it is deleted. Each folder is opened once, without
// following links, and checked through that handle to be a plain folder standing where its
// name says; its entries are listed through the handle and opened and deleted relative to it.
// A link is removed itself, never entered. Where the system follows a link even so (Wine
// does), the entry opened lies elsewhere than its name says: it is left, reported with
// kLinkLeft, and nothing behind it is touched.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TTreeDeleter {
 public:
  // The code reported for a link that could not be removed without following it.
  static constexpr unsigned long kLinkLeft = 1920;  // ERROR_CANT_ACCESS_FILE

  TTreeDeleter();
  ~TTreeDeleter();

  // An entry that could not be deleted, as a "\\?\" path, with the system's error code.
  // Returns true when the entry will go later, so that the folders left only because of
  // such entries are reported through OnFolderPending.
  std::function<bool(const std::wstring& Path, unsigned long Code)> OnEntryLeft;
  // A folder that stays only because of entries that will go later.
  std::function<void(const std::wstring& Path)> OnFolderPending;
  // Each entry deleted (a "\\?\" path), when set: for a log of every entry.
  std::function<void(const std::wstring& Path, bool Folder)> OnEntryDeleted;
  // Names of entries directly inside the folder that Run leaves alone (the folder then stays
  // too, without a report). Letter case does not count.
  std::vector<std::wstring> Keep;
  // Asked for each folder inside the tree (a "\\?\" path) before it is entered: true leaves
  // it whole, and the folders above it stay too, without a report.
  std::function<bool(const std::wstring& Path)> KeepFolder;

  // Raises EInOutError when Folder is not a valid folder path (empty or relative). A missing
  // folder is nothing to do. The folder deleted is the one that Folder names: when the handle
  // opened on it names another place, nothing is deleted and the folder is reported left.
  void Run(const std::wstring& Folder);

  // Only while OnEntryLeft runs, for a file that this deleter holds open: renames it,
  // through that handle, to Name inside the folder open as FolderHandle (a HANDLE on the same
  // volume), so that its place is free at once and the folders that held it can go. False
  // when the entry is a folder, is not open here or the system refuses; GetLastError() then
  // says why.
  bool MoveLeftEntry(void* FolderHandle, const std::wstring& Name);

  // What the runs of this deleter removed.
  unsigned long FilesDeleted() const { return FFiles; }
  unsigned long FoldersDeleted() const { return FFolders; }

 private:
  struct TWalk;
  // Each returns true when what it deletes is gone or will go later.
  bool DeleteEntry(void* Parent, const wchar_t* Name, size_t Length, unsigned long Attributes, size_t Depth);
  bool DeleteContents(void* Folder, size_t Depth, bool TopLevel);
  bool Remove(void* Entry, unsigned long Attributes, bool Folder, bool Link, bool ContentsGo, bool MayDelete);
  bool Left(unsigned long Code);

  std::unique_ptr<TWalk> FWalk;
  std::wstring FPath;  // the "\\?\" path of the entry at hand, one buffer for the whole walk
  void* FCurrent = nullptr;  // the entry at hand while OnEntryLeft runs
  bool FMoved = false;
  unsigned long FFiles = 0, FFolders = 0;
};

}  // namespace platform
