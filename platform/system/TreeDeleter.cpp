#include "platform/system/TreeDeleter.hpp"

#include <windows.h>
#include <winternl.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <list>
#include <mutex>
#include <thread>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/ScopeExit.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/TreeDeleterCalls.hpp"

namespace platform {
namespace {

using namespace tree_deleter;

// Large enough for a folder's whole listing in one or two calls.
constexpr DWORD kListingBytes = 64 * 1024;
// A tree smaller than this is deleted on the caller's thread alone: more threads pay for
// their start only over a large one.
constexpr unsigned long kAloneUpTo = 2048;

// A folder met by the walk and not done yet. Its handle stays open until it is removed: its
// entries, its subfolders' included, are opened relative to it.
struct TFolder {
  TFolder* Parent = nullptr;
  std::wstring Name;  // inside Parent; empty for the top folder
  DWORD Attributes = 0;
  LONGLONG ListedId = 0, ListedChange = 0;  // what its parent's listing showed
  UniqueKernelHandle Handle;
  bool MayDelete = true;  // false when it is held without delete sharing
  bool Link = false;
  // Guarded by the walk's lock:
  bool ContentsGo = true;  // everything in it is gone or will go later
  bool Later = false;      // something in it will go later
  size_t Pending = 1;      // its own listing, then each subfolder not done yet
  std::list<TFolder>::iterator Self;
};

// What one thread of the walk works with: nothing is allocated per entry.
struct TWorker {
  TWorker() {
    Path.reserve(32768);
    Name.reserve(32768);
  }
  // Not zeroed: only the bytes the system writes are touched.
  std::unique_ptr<std::byte[]> Listing{new std::byte[kListingBytes]};
  std::unique_ptr<std::byte[]> NameInfo{new std::byte[kNameInfoBytes]};
  std::wstring Path;  // the "\\?\" path of the entry at hand
  std::wstring Name;  // the volume-relative name that the entry at hand must have
  std::vector<const TFolder*> Chain;
  std::vector<TFolder*> Found;  // the subfolders of the folder at hand, in listing order
  bool Later = false;  // a report has said that its entry goes later
};

enum class TOutcome { Gone, Stays, IsFolder };

}  // namespace

struct TTreeDeleter::TWalk {
  explicit TWalk(TTreeDeleter& Deleter) : Owner(Deleter) {}

  TTreeDeleter& Owner;
  std::atomic<unsigned long> FilesDeleted{0}, FoldersDeleted{0};
  std::atomic<bool> Posix{true};  // the system takes the extended disposition (POSIX semantics)

  // One run's state.
  std::wstring TopPath, TopName;  // the top folder's "\\?\" path and volume-relative name
  std::mutex Lock;
  std::condition_variable Wake;  // work or the end
  std::mutex CallbackLock;       // the callbacks run one at a time
  std::list<TFolder> Folders;    // every folder not done
  std::vector<TFolder*> Ready;   // folders to take, the last first: depth first
  std::vector<std::thread> Threads;
  bool Finished = false;
  std::atomic<bool> Stop{false};
  std::exception_ptr Error;
  std::atomic<unsigned long> Entries{0};  // met in this run

  void Begin() {
    Folders.clear();
    Ready.clear();
    Entries = 0;
    Finished = false;
    Stop = false;
    Error = nullptr;
  }

  // --- callbacks, one at a time ------------------------------------------------------------

  bool Serve(const std::wstring& Path, DWORD Code, HANDLE Entry, bool FolderPending) {
    if (FolderPending) {
      if (Owner.OnFolderPending) Owner.OnFolderPending(Path);
      return true;
    }
    if (!Owner.OnEntryLeft) return false;
    TLeftEntry& offered = Owner.FOffered;
    offered.FEntry = Entry;
    offered.FMoved = false;
    const ScopeExit revoke([&] { offered.FEntry = nullptr; });
    const bool later = Owner.OnEntryLeft(Path, Code, offered);
    return later || offered.FMoved;
  }

  bool Ask(TWorker& W, DWORD Code, HANDLE Entry, bool FolderPending) {
    if (Stop) return false;
    const std::lock_guard callback(CallbackLock);
    const bool result = Serve(W.Path, Code, Entry, FolderPending);
    W.Later = W.Later || result;
    return result;
  }
  // An entry that stays; true when it will go later.
  bool Left(TWorker& W, DWORD Code, HANDLE Entry = nullptr) { return Ask(W, Code, Entry, false); }
  // True when the caller keeps the folder at hand (its path in W) whole.
  bool KeepsFolder(TWorker& W) {
    if (!Owner.KeepFolder) return false;
    const std::lock_guard callback(CallbackLock);
    return Owner.KeepFolder(W.Path);
  }
  void Deleted(TWorker& W, bool Folder) {
    if (!Owner.OnEntryDeleted) return;
    const std::lock_guard callback(CallbackLock);
    Owner.OnEntryDeleted(W.Path, Folder);
  }

  // --- the threads -----------------------------------------------------------------------

  void Work(TWorker& W) {
    std::unique_lock lock(Lock);
    for (;;) {
      if (Finished || Stop) return;
      if (Ready.empty()) {
        Wake.wait(lock);
        continue;
      }
      TFolder* folder = Ready.back();
      Ready.pop_back();
      lock.unlock();
      Take(W, *folder);
      lock.lock();
    }
  }

  bool StartThread() {
    const size_t before = Threads.size();
    try {
      Threads.emplace_back([this] {
        TWorker worker;
        try {
          Work(worker);
        } catch (...) {
          const std::lock_guard lock(Lock);
          if (!Error) Error = std::current_exception();
          Stop = true;
          Wake.notify_all();
        }
      });
    } catch (...) {
      // Fewer threads, then: the walk goes on without this one.
    }
    return Threads.size() > before;
  }

  // Ends the threads.
  void End() {
    std::vector<std::thread> threads;
    {
      const std::lock_guard lock(Lock);
      Stop = true;  // no thread starts from here on
      Wake.notify_all();
      threads.swap(Threads);
    }
    for (std::thread& thread : threads) thread.join();
    Ready.clear();
    Folders.clear();
  }

  // --- the walk ----------------------------------------------------------------------------

  // Puts Folder's "\\?\" path and volume-relative name into W, with Child after them if given.
  void Names(TWorker& W, const TFolder& Folder) {
    W.Chain.clear();
    for (const TFolder* at = &Folder; at->Parent; at = at->Parent) W.Chain.push_back(at);
    W.Path = TopPath;
    W.Name = TopName;
    for (auto at = W.Chain.rbegin(); at != W.Chain.rend(); ++at) {
      W.Path += L'\\';
      W.Path += (*at)->Name;
      W.Name += L'\\';
      W.Name += (*at)->Name;
    }
  }

  // True when Entry stands where W.Name says: a link that the system followed lies elsewhere.
  // Otherwise reports it, and says whether it goes later.
  bool StandsAtName(TWorker& W, HANDLE Entry, bool& Later) {
    const wchar_t* name = nullptr;
    size_t length = 0;
    const bool read = ReadName(Entry, W.NameInfo.get(), name, length);
    if (read && SameText(name, length, W.Name.data(), W.Name.size())) return true;
    // A name that cannot be read is no proof of a link: the system says why.
    DWORD code = read ? kLinkLeft : GetLastError();
    if (!read && (W.Name.size() >= 32767 || code == ERROR_MORE_DATA)) code = kPathTooLong;
    Later = Left(W, code ? code : kLinkLeft);
    return false;
  }

  // Each returns true when what it deletes is gone or will go later.
  bool Remove(TWorker& W, HANDLE Entry, DWORD Attributes, bool Folder, bool Link, bool ContentsGo, bool MayDelete,
              bool LaterInside = false) {
    // A folder held without delete sharing whose contents stay anyway is reported by them.
    if (!MayDelete && !ContentsGo) return false;
    DWORD code = ERROR_SHARING_VIOLATION;
    if (MayDelete && Dispose(Entry, Attributes, code, Posix)) {
      ++(Folder ? FoldersDeleted : FilesDeleted);
      Deleted(W, Folder);
      return true;
    }
    if (Folder && !Link && code == ERROR_DIR_NOT_EMPTY) {
      // Left because of what it still holds, which has been reported already.
      if (!ContentsGo) return false;
      // Nothing reported in it goes later: something no listing showed keeps it.
      if (!LaterInside) return Left(W, code);
      Ask(W, 0, nullptr, true);
      return true;
    }
    // Only a file is moved aside: a folder may hold entries left by their own paths.
    return Left(W, code, Folder ? nullptr : Entry);
  }

  // A file listed in Parent, whose path and name are in W.
  TOutcome DeleteFile(TWorker& W, HANDLE Parent, const wchar_t* Name, size_t Length, DWORD Attributes) {
    const ACCESS_MASK writeAttributes = (Attributes & FILE_ATTRIBUTE_READONLY) ? FILE_WRITE_ATTRIBUTES : 0;
    UniqueKernelHandle entry;
    const Status status = OpenRelative(Parent, Name, Length, kEntryAccess | writeAttributes, false, entry);
    if (status == kFileIsADirectory) return TOutcome::IsFolder;  // changed since the listing
    if (status == kObjectNameNotFound || status == kObjectPathNotFound) return TOutcome::Gone;
    if (status < 0) return Left(W, RtlNtStatusToDosError(status)) ? TOutcome::Gone : TOutcome::Stays;
    bool later = false;
    if (!StandsAtName(W, entry.get(), later)) return later ? TOutcome::Gone : TOutcome::Stays;
    const bool gone = Remove(W, entry.get(), Attributes, false, Attributes & FILE_ATTRIBUTE_REPARSE_POINT, true, true);
    return gone ? TOutcome::Gone : TOutcome::Stays;
  }

  // A folder found in Parent's listing (or a file found a folder since), for Hand.
  void Found(TWorker& W, TFolder& Parent, const wchar_t* Name, size_t Length, DWORD Attributes, LONGLONG Id = 0,
             LONGLONG Change = 0) {
    const std::lock_guard lock(Lock);
    TFolder& folder = Folders.emplace_back();
    folder.Self = std::prev(Folders.end());
    folder.Parent = &Parent;
    folder.Name.assign(Name, Length);
    folder.Attributes = Attributes | FILE_ATTRIBUTE_DIRECTORY;
    folder.ListedId = Id;
    folder.ListedChange = Change;
    ++Parent.Pending;
    W.Found.push_back(&folder);
  }

  // Hands the subfolders found to the threads, so that they are taken in listing order, as a
  // recursion would take them.
  void Hand(TWorker& W) {
    if (W.Found.empty()) return;
    const std::lock_guard lock(Lock);
    Ready.insert(Ready.end(), W.Found.rbegin(), W.Found.rend());
    W.Found.clear();
    if (Entries.load(std::memory_order_relaxed) >= kAloneUpTo) StartThreads();
    Wake.notify_all();
  }

  // Up to Owner.Threads threads in all, one for each folder waiting (Lock held).
  void StartThreads() {
    while (!Stop && Threads.size() + 1 < Owner.Threads && Threads.size() < Ready.size())
      if (!StartThread()) return;
  }

  // Opens a queued folder relative to its parent and checks it. False when it is done with.
  bool Open(TWorker& W, TFolder& Folder, bool& Gone) {
    HANDLE parent = Folder.Parent->Handle.get();
    const wchar_t* name = Folder.Name.data();
    const size_t length = Folder.Name.size();
    const ACCESS_MASK writeAttributes = (Folder.Attributes & FILE_ATTRIBUTE_READONLY) ? FILE_WRITE_ATTRIBUTES : 0;
    Status status = OpenRelative(parent, name, length, kEntryAccess | writeAttributes | kFolderAccess, true,
                                 Folder.Handle);
    if (status == kNotADirectory) {
      // Changed from folder to file since the listing; a folder again by now is left to the next run.
      const TOutcome outcome = DeleteFile(W, parent, name, length, Folder.Attributes & ~FILE_ATTRIBUTE_DIRECTORY);
      Gone = outcome == TOutcome::Gone;
      if (outcome == TOutcome::IsFolder) Gone = Left(W, ERROR_DIRECTORY);
      return false;
    }
    if (status == kSharingViolation) {
      Folder.MayDelete = false;
      status = OpenRelative(parent, name, length, (kEntryAccess & ~DELETE) | kFolderAccess, true, Folder.Handle);
    }
    if (status == kObjectNameNotFound || status == kObjectPathNotFound) {
      Gone = true;  // gone already
      return false;
    }
    if (status < 0) {
      Gone = Left(W, RtlNtStatusToDosError(status));
      return false;
    }
    // A plain folder that is the very object listed stands where the listing showed it: a link
    // put there since, followed, leads to another object. Only otherwise is the name read back,
    // which costs in proportion to the depth where the system follows links (Wine).
    const bool listed = !(Folder.Attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                        IsListedObject(Folder.Handle.get(), Folder.ListedId, Folder.ListedChange);
    if (!listed && !StandsAtName(W, Folder.Handle.get(), Gone)) return false;
    // Judged through the handle, not from the listing, which may be out of date.
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(Folder.Handle.get(), FileAttributeTagInfo, &tag, sizeof tag)) {
      Gone = Left(W, GetLastError());
      return false;
    }
    Folder.Attributes = tag.FileAttributes;
    Folder.Link = tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    if (!Folder.Link && KeepsFolder(W)) return false;  // kept whole, and so are the folders above
    return true;
  }

  // Opens Folder (the top one is open already), deletes its files and queues its subfolders.
  void Take(TWorker& W, TFolder& Folder) {
    Names(W, Folder);
    W.Found.clear();
    W.Later = false;
    bool gone = false;
    if (Folder.Parent && !Open(W, Folder, gone)) return Finish(W, Folder, gone, false);
    if (Folder.Link) return Finish(W, Folder, true, true);  // removed itself, never entered
    const size_t pathLength = W.Path.size(), nameLength = W.Name.size();
    bool allGo = true;
    W.Later = false;
    for (FILE_INFO_BY_HANDLE_CLASS batch = FileIdBothDirectoryRestartInfo;; batch = FileIdBothDirectoryInfo) {
      if (!GetFileInformationByHandleEx(Folder.Handle.get(), batch, W.Listing.get(), kListingBytes)) {
        const DWORD code = GetLastError();
        if (code == ERROR_NO_MORE_FILES) break;
        Left(W, code);  // a folder that cannot be listed stays
        allGo = false;
        break;
      }
      for (std::byte* at = W.Listing.get();;) {
        if (Stop) return;
        if (Entries.fetch_add(1, std::memory_order_relaxed) + 1 == kAloneUpTo) {
          const std::lock_guard lock(Lock);
          StartThreads();
        }
        const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
        const wchar_t* name = entry->FileName;
        const size_t length = entry->FileNameLength / sizeof(wchar_t);
        bool kept = false;
        if (!Folder.Parent)
          for (const std::wstring& keep : Owner.Keep) kept = kept || SameText(name, length, keep.data(), keep.size());
        if (kept) {
          allGo = false;
        } else if (!IsDots(name, length)) {
          if (entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            Found(W, Folder, name, length, entry->FileAttributes, entry->FileId.QuadPart, entry->ChangeTime.QuadPart);
          } else {
            W.Path += L'\\';
            W.Path.append(name, length);
            W.Name += L'\\';
            W.Name.append(name, length);
            const TOutcome outcome = DeleteFile(W, Folder.Handle.get(), name, length, entry->FileAttributes);
            W.Path.resize(pathLength);
            W.Name.resize(nameLength);
            if (outcome == TOutcome::IsFolder) Found(W, Folder, name, length, entry->FileAttributes);
            allGo = allGo && outcome != TOutcome::Stays;
          }
        }
        if (entry->NextEntryOffset == 0) break;
        at += entry->NextEntryOffset;
      }
    }
    Hand(W);
    if (W.Later) {
      const std::lock_guard lock(Lock);
      Folder.Later = true;
    }
    Finish(W, Folder, allGo, true);
  }

  // Folder's listing is done (Opened: its handle is open). The last thread to finish with a
  // folder removes it, then perhaps its parent, and so on up.
  void Finish(TWorker& W, TFolder& Folder, bool Gone, bool Opened) {
    bool later = W.Later;  // what was reported of Folder itself goes later
    {
      const std::lock_guard lock(Lock);
      if (!Gone) Folder.ContentsGo = false;
      if (Opened && --Folder.Pending != 0) return;
    }
    for (TFolder* at = &Folder;;) {
      bool atGone = Gone;
      if (Opened) {
        if (at != &Folder) Names(W, *at);
        W.Later = false;
        atGone = Remove(W, at->Handle.get(), at->Attributes, true, at->Link, at->ContentsGo, at->MayDelete, at->Later);
        later = W.Later;
      }
      Opened = true;
      at->Handle.reset();
      TFolder* parent = at->Parent;
      const std::lock_guard lock(Lock);
      Folders.erase(at->Self);
      if (!parent) {
        Finished = true;
        Wake.notify_all();
        return;
      }
      if (!atGone) parent->ContentsGo = false;
      if (later) parent->Later = true;
      if (--parent->Pending != 0) return;
      at = parent;
    }
  }
};

bool TTreeDeleter::TLeftEntry::MoveTo(void* FolderHandle, const std::wstring& Name) {
  if (!FEntry) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  FMoved = tree_deleter::RenameInto(FEntry, FolderHandle, Name.data(), Name.size());
  return FMoved;
}

TTreeDeleter::TTreeDeleter() : FWalk(std::make_unique<TWalk>(*this)) {}
TTreeDeleter::~TTreeDeleter() = default;

unsigned long TTreeDeleter::FilesDeleted() const { return FWalk->FilesDeleted; }
unsigned long TTreeDeleter::FoldersDeleted() const { return FWalk->FoldersDeleted; }

void TTreeDeleter::Run(const std::wstring& Folder) {
  if (!IsAbsolutePath(Folder)) throw EInOutError(L"Invalid folder path \"" + Folder + L"\"", ERROR_BAD_PATHNAME);
  TWalk& walk = *FWalk;
  walk.Begin();
  TWorker caller;
  walk.TopPath = ExcludeTrailingPathDelimiter(ToLongPath(Folder));
  caller.Path = walk.TopPath;
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
  bool mayDelete = true;
  UniqueFileHandle top(CreateFileW(walk.TopPath.c_str(), kEntryAccess | kFolderAccess, kShareAll, nullptr,
                                   OPEN_EXISTING, flags, nullptr));
  if (!top && GetLastError() == ERROR_SHARING_VIOLATION) {
    // Held without delete sharing (a working folder, say): its contents may still go.
    mayDelete = false;
    top = UniqueFileHandle(CreateFileW(walk.TopPath.c_str(), (kEntryAccess & ~DELETE) | kFolderAccess, kShareAll,
                                       nullptr, OPEN_EXISTING, flags, nullptr));
  }
  if (!top) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) walk.Left(caller, code);
    return;
  }
  // The folder deleted must be the folder named, not what a link there leads to.
  std::wstring final(32768, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(top.get(), final.data(), static_cast<DWORD>(final.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= final.size() ||
      !SameText(final.data(), length, walk.TopPath.data(), walk.TopPath.size())) {
    walk.Left(caller, kLinkLeft);
    return;
  }
  FILE_ATTRIBUTE_TAG_INFO tag{};
  const wchar_t* name = nullptr;
  size_t nameLength = 0;
  if (!GetFileInformationByHandleEx(top.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
      !ReadName(top.get(), caller.NameInfo.get(), name, nameLength)) {
    walk.Left(caller, GetLastError());
    return;
  }
  if (!(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;  // a file: no folder to delete
  walk.TopName.assign(name, nameLength);
  TFolder& folder = walk.Folders.emplace_back();
  folder.Self = walk.Folders.begin();
  folder.Handle = UniqueKernelHandle(top.release());
  folder.Attributes = tag.FileAttributes;
  folder.MayDelete = mayDelete;
  folder.Link = tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
  walk.Ready.push_back(&folder);
  {
    const ScopeExit end([&] { walk.End(); });
    walk.Work(caller);
  }
  if (walk.Error) std::rethrow_exception(walk.Error);
}

}  // namespace platform
