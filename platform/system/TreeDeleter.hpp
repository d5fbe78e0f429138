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
//
// The walk keeps its folders in a list of its own, not on the call stack, so any depth the
// system allows is walked; memory grows with the folders not yet done, not with their depth.
// A large tree is taken by a few threads at once (the disk and the system's round trips, not
// the processor, bound a deletion). The callbacks run one at a time, each on the thread that
// met its entry, while Run has not returned: what they touch needs no other lock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TTreeDeleter {
 public:
  // The code reported for a link that could not be removed without following it.
  static constexpr unsigned long kLinkLeft = 1920;  // ERROR_CANT_ACCESS_FILE
  // The code reported for an entry whose path would be longer than the system takes.
  static constexpr unsigned long kPathTooLong = 206;  // ERROR_FILENAME_EXCED_RANGE

  // The entry that OnEntryLeft is told of. It can be moved only while that call runs, and
  // only when it is a file that this deleter holds open; afterwards it refuses.
  class TLeftEntry {
   public:
    TLeftEntry(const TLeftEntry&) = delete;
    TLeftEntry& operator=(const TLeftEntry&) = delete;
    // Renames the file, through the handle the deletion holds, to Name inside the folder open
    // as FolderHandle (a HANDLE on the same volume), so that its place is free at once and the
    // folders that held it can go. False when the entry is a folder, the call has returned or
    // the system refuses; GetLastError() then says why.
    bool MoveTo(void* FolderHandle, const std::wstring& Name);

   private:
    friend class TTreeDeleter;
    TLeftEntry() = default;
    void* FEntry = nullptr;
    bool FMoved = false;
  };

  TTreeDeleter();
  ~TTreeDeleter();

  // An entry that could not be deleted, as a "\\?\" path, with the system's error code.
  // Returns true when the entry will go later, so that the folders left only because of
  // such entries are reported through OnFolderPending.
  std::function<bool(const std::wstring& Path, unsigned long Code, TLeftEntry& Entry)> OnEntryLeft;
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
  // How many threads delete at once, the caller's included; 1 deletes on the caller's alone.
  unsigned Threads = 4;

  // Raises EInOutError when Folder is not a valid folder path (empty or relative). A missing
  // folder is nothing to do. The folder deleted is the one that Folder names: when the handle
  // opened on it names another place, nothing is deleted and the folder is reported left.
  // An exception raised by a callback stops the deletion and leaves Run.
  void Run(const std::wstring& Folder);

  // What the runs of this deleter removed.
  unsigned long FilesDeleted() const;
  unsigned long FoldersDeleted() const;

 private:
  struct TWalk;
  std::unique_ptr<TWalk> FWalk;
  TLeftEntry FOffered;  // the one entry offered to OnEntryLeft, revoked when it returns
};

}  // namespace platform
