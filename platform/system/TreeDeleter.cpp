#include "platform/system/TreeDeleter.hpp"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstddef>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"

namespace platform {
namespace {

constexpr NTSTATUS kStatusObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS kStatusObjectPathNotFound = static_cast<NTSTATUS>(0xC000003A);
constexpr NTSTATUS kStatusSharingViolation = static_cast<NTSTATUS>(0xC0000043);
constexpr NTSTATUS kStatusFileIsADirectory = static_cast<NTSTATUS>(0xC00000BA);
constexpr NTSTATUS kStatusNotADirectory = static_cast<NTSTATUS>(0xC0000103);

// FileDispositionInfoEx (Windows 10 1607 on); the headers name it only for newer targets.
constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

constexpr auto kFileRenameInformation = static_cast<FILE_INFORMATION_CLASS>(10);

constexpr DWORD kListingBytes = 16 * 1024;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE;
constexpr ACCESS_MASK kEntryAccess = DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES;

bool IsDots(const wchar_t* n, size_t length) {
  return n[0] == L'.' && (length == 1 || (length == 2 && n[1] == L'.'));
}

bool SameText(const wchar_t* a, size_t aLength, const wchar_t* b, size_t bLength) {
  return aLength == bLength && (aLength == 0 || CompareStringOrdinal(a, static_cast<int>(aLength), b,
                                                                     static_cast<int>(bLength), TRUE) == CSTR_EQUAL);
}

// Opens Name inside Parent, asking the system not to follow a link there.
NTSTATUS OpenRelative(HANDLE parent, const wchar_t* name, size_t length, ACCESS_MASK access, bool folder,
                      UniqueKernelHandle& entry) {
  UNICODE_STRING text;
  text.Buffer = const_cast<wchar_t*>(name);
  text.Length = text.MaximumLength = static_cast<USHORT>(length * sizeof(wchar_t));
  OBJECT_ATTRIBUTES object;
  InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, parent, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE handle = nullptr;
  const ULONG options = FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT |
                        (folder ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE);
  const NTSTATUS status = NtCreateFile(&handle, access, &object, &io, nullptr, 0, kShareAll, FILE_OPEN, options,
                                       nullptr, 0);
  entry.reset(status >= 0 ? handle : nullptr);
  return status;
}

// The attributes that a FILE_BASIC_INFO may carry once read-only is cleared.
DWORD WithoutReadOnly(DWORD attributes) {
  const DWORD settable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;
  const DWORD kept = attributes & settable;
  return kept ? kept : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

struct TTreeDeleter::TWalk {
  std::vector<std::unique_ptr<std::byte[]>> Listings;  // one buffer per depth, reused by siblings
  std::unique_ptr<std::byte[]> NameInfo = std::make_unique<std::byte[]>(kNameInfoBytes);
  std::wstring Name;   // the volume-relative name that the entry at hand must have
  bool Posix = true;   // the system takes the extended disposition (POSIX semantics)

  static constexpr DWORD kNameInfoBytes = sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t);

  std::byte* Listing(size_t depth) {
    while (Listings.size() <= depth) Listings.push_back(std::make_unique<std::byte[]>(kListingBytes));
    return Listings[depth].get();
  }
  // The volume-relative name of what Entry really is, as the system sees it now.
  bool ReadName(HANDLE entry, const wchar_t*& name, size_t& length) {
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(NameInfo.get());
    if (!GetFileInformationByHandleEx(entry, FileNameInfo, info, kNameInfoBytes)) return false;
    name = info->FileName;
    length = info->FileNameLength / sizeof(wchar_t);
    return true;
  }
  // True when Entry stands where Name says: a link that the system followed lies elsewhere.
  bool StandsAtName(HANDLE entry) {
    const wchar_t* name = nullptr;
    size_t length = 0;
    return ReadName(entry, name, length) && SameText(name, length, Name.data(), Name.size());
  }
  // Marks Entry for deletion; read-only entries too. False with Code when the system refuses.
  bool Dispose(HANDLE entry, DWORD attributes, DWORD& code) {
    if (Posix) {
      // The name goes at once, not when the last handle closes.
      FILE_DISPOSITION_INFO_EX ex{FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS |
                                  FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE};
      if (SetFileInformationByHandle(entry, kDispositionInfoEx, &ex, sizeof ex)) return true;
      code = GetLastError();
      if (code != ERROR_INVALID_PARAMETER && code != ERROR_INVALID_FUNCTION && code != ERROR_NOT_SUPPORTED &&
          code != ERROR_CALL_NOT_IMPLEMENTED)
        return false;
      Posix = false;  // an older system, or a file system without it
    }
    // Read-only is cleared only where the listing shows it: every extra call costs a round trip.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      FILE_BASIC_INFO basic{};
      basic.FileAttributes = WithoutReadOnly(attributes);
      SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof disposition)) return true;
    code = GetLastError();
    return false;
  }
};

TTreeDeleter::TTreeDeleter() : FWalk(std::make_unique<TWalk>()) {}
TTreeDeleter::~TTreeDeleter() = default;

void TTreeDeleter::Run(const std::wstring& Folder) {
  if (!IsAbsolutePath(Folder)) throw EInOutError(L"Invalid folder path \"" + Folder + L"\"", ERROR_BAD_PATHNAME);
  FPath.reserve(32768);
  FPath = ExcludeTrailingPathDelimiter(ToLongPath(Folder));
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
  bool mayDelete = true;
  UniqueFileHandle top(CreateFileW(FPath.c_str(), kEntryAccess | kFolderAccess, kShareAll, nullptr, OPEN_EXISTING,
                                   flags, nullptr));
  if (!top && GetLastError() == ERROR_SHARING_VIOLATION) {
    // Held without delete sharing (a working folder, say): its contents may still go.
    mayDelete = false;
    top = UniqueFileHandle(CreateFileW(FPath.c_str(), (kEntryAccess & ~DELETE) | kFolderAccess, kShareAll, nullptr,
                                       OPEN_EXISTING, flags, nullptr));
  }
  if (!top) {
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) Left(code);
    return;
  }
  // The folder deleted must be the folder named, not what a link there leads to.
  std::wstring final(32768, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(top.get(), final.data(), static_cast<DWORD>(final.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= final.size() || !SameText(final.data(), length, FPath.data(), FPath.size())) {
    Left(kLinkLeft);
    return;
  }
  FILE_ATTRIBUTE_TAG_INFO tag{};
  const wchar_t* name = nullptr;
  size_t nameLength = 0;
  if (!GetFileInformationByHandleEx(top.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
      !FWalk->ReadName(top.get(), name, nameLength)) {
    Left(GetLastError());
    return;
  }
  if (!(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;  // a file: no folder to delete
  FWalk->Name.reserve(32768);
  FWalk->Name.assign(name, nameLength);
  const bool link = tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
  const bool contentsGo = link || DeleteContents(top.get(), 0, true);
  Remove(top.get(), tag.FileAttributes, true, link, contentsGo, mayDelete);
}

bool TTreeDeleter::Left(unsigned long Code) { return OnEntryLeft && OnEntryLeft(FPath, Code); }

bool TTreeDeleter::Remove(void* Entry, unsigned long Attributes, bool Folder, bool Link, bool ContentsGo,
                          bool MayDelete) {
  // A folder held without delete sharing whose contents stay anyway is reported by them.
  if (!MayDelete && !ContentsGo) return false;
  DWORD code = ERROR_SHARING_VIOLATION;
  if (MayDelete && FWalk->Dispose(Entry, Attributes, code)) {
    ++(Folder ? FFolders : FFiles);
    if (OnEntryDeleted) OnEntryDeleted(FPath, Folder);
    return true;
  }
  if (Folder && !Link && code == ERROR_DIR_NOT_EMPTY) {
    // Left because of what it still holds, which has been reported already.
    if (!ContentsGo) return false;
    if (OnFolderPending) OnFolderPending(FPath);
    return true;
  }
  // Only a file is moved aside: a folder may hold entries left by their own paths.
  FCurrent = Folder ? nullptr : Entry;
  FMoved = false;
  const bool later = Left(code);
  FCurrent = nullptr;
  return later || FMoved;
}

bool TTreeDeleter::DeleteEntry(void* Parent, const wchar_t* Name, size_t Length, unsigned long Attributes,
                               size_t Depth) {
  bool folder = Attributes & FILE_ATTRIBUTE_DIRECTORY;
  const ACCESS_MASK writeAttributes = (Attributes & FILE_ATTRIBUTE_READONLY) ? FILE_WRITE_ATTRIBUTES : 0;
  UniqueKernelHandle entry;
  bool mayDelete = true;
  NTSTATUS status = OpenRelative(Parent, Name, Length, kEntryAccess | writeAttributes | (folder ? kFolderAccess : 0),
                                 folder, entry);
  if (status == kStatusFileIsADirectory || status == kStatusNotADirectory) {
    // Changed from file to folder or back since the listing.
    folder = !folder;
    status = OpenRelative(Parent, Name, Length, kEntryAccess | writeAttributes | (folder ? kFolderAccess : 0), folder,
                          entry);
  }
  if (status == kStatusSharingViolation && folder) {
    mayDelete = false;
    status = OpenRelative(Parent, Name, Length, (kEntryAccess & ~DELETE) | kFolderAccess, folder, entry);
  }
  if (status == kStatusObjectNameNotFound || status == kStatusObjectPathNotFound) return true;  // gone already
  if (status < 0) return Left(RtlNtStatusToDosError(status));
  if (!FWalk->StandsAtName(entry.get())) return Left(kLinkLeft);
  bool link = Attributes & FILE_ATTRIBUTE_REPARSE_POINT;
  bool contentsGo = true;
  if (folder) {
    // Judged through the handle, not from the listing, which may be out of date.
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(entry.get(), FileAttributeTagInfo, &tag, sizeof tag)) return Left(GetLastError());
    link = tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    Attributes = tag.FileAttributes;
    if (!link && KeepFolder && KeepFolder(FPath)) return false;
    if (!link) contentsGo = DeleteContents(entry.get(), Depth + 1, false);
  }
  return Remove(entry.get(), Attributes, folder, link, contentsGo, mayDelete);
}

bool TTreeDeleter::DeleteContents(void* Folder, size_t Depth, bool TopLevel) {
  std::byte* listing = FWalk->Listing(Depth);
  const size_t pathLength = FPath.size(), nameLength = FWalk->Name.size();
  bool allGo = true;
  for (FILE_INFO_BY_HANDLE_CLASS batch = FileFullDirectoryRestartInfo;; batch = FileFullDirectoryInfo) {
    if (!GetFileInformationByHandleEx(Folder, batch, listing, kListingBytes)) {
      const DWORD code = GetLastError();
      if (code == ERROR_NO_MORE_FILES) break;
      Left(code);  // a folder that cannot be listed stays
      return false;
    }
    for (std::byte* at = listing;;) {
      const auto* entry = reinterpret_cast<const FILE_FULL_DIR_INFO*>(at);
      const wchar_t* name = entry->FileName;
      const size_t length = entry->FileNameLength / sizeof(wchar_t);
      bool kept = false;
      if (TopLevel)
        for (const std::wstring& keep : Keep) kept = kept || SameText(name, length, keep.data(), keep.size());
      if (kept) {
        allGo = false;
      } else if (!IsDots(name, length)) {
        FPath += L'\\';
        FPath.append(name, length);
        FWalk->Name += L'\\';
        FWalk->Name.append(name, length);
        allGo = DeleteEntry(Folder, name, length, entry->FileAttributes, Depth) && allGo;
        FPath.resize(pathLength);
        FWalk->Name.resize(nameLength);
      }
      if (entry->NextEntryOffset == 0) break;
      at += entry->NextEntryOffset;
    }
  }
  return allGo;
}

bool TTreeDeleter::MoveLeftEntry(void* FolderHandle, const std::wstring& Name) {
  if (!FCurrent) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
  }
  std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + Name.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = FolderHandle;
  rename->FileNameLength = static_cast<DWORD>(Name.size() * sizeof(wchar_t));
  std::copy(Name.begin(), Name.end(), rename->FileName);
  // Through the native call: the Win32 one does not take a name relative to RootDirectory
  // everywhere (Wine's refuses it). The layouts are the same.
  IO_STATUS_BLOCK io;
  const NTSTATUS status = NtSetInformationFile(FCurrent, &io, rename, static_cast<ULONG>(buffer.size()),
                                               kFileRenameInformation);
  FMoved = status >= 0;
  if (!FMoved) SetLastError(RtlNtStatusToDosError(status));
  return FMoved;
}

}  // namespace platform
