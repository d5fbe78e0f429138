#include "platform/system/TreeDeleterCalls.hpp"

#include <winternl.h>

#include <algorithm>
#include <vector>

namespace platform::tree_deleter {
namespace {

// FileDispositionInfoEx (Windows 10 1607 on); the headers name it only for newer targets.
constexpr auto kDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr auto kFileRenameInformation = static_cast<FILE_INFORMATION_CLASS>(10);
constexpr auto kFileInternalInformation = static_cast<FILE_INFORMATION_CLASS>(6);

// The attributes that a FILE_BASIC_INFO may carry once read-only is cleared.
DWORD WithoutReadOnly(DWORD attributes) {
  const DWORD settable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;
  const DWORD kept = attributes & settable;
  return kept ? kept : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

bool IsDots(const wchar_t* Name, size_t Length) {
  return Name[0] == L'.' && (Length == 1 || (Length == 2 && Name[1] == L'.'));
}

bool SameText(const wchar_t* A, size_t ALength, const wchar_t* B, size_t BLength) {
  return ALength == BLength && (ALength == 0 || CompareStringOrdinal(A, static_cast<int>(ALength), B,
                                                                     static_cast<int>(BLength), TRUE) == CSTR_EQUAL);
}

Status OpenRelative(HANDLE Parent, const wchar_t* Name, size_t Length, ACCESS_MASK Access, bool Folder,
                    UniqueKernelHandle& Entry) {
  UNICODE_STRING text;
  text.Buffer = const_cast<wchar_t*>(Name);
  text.Length = text.MaximumLength = static_cast<USHORT>(Length * sizeof(wchar_t));
  OBJECT_ATTRIBUTES object;
  InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, Parent, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE handle = nullptr;
  const ULONG options = FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT |
                        (Folder ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE);
  const NTSTATUS status = NtCreateFile(&handle, Access, &object, &io, nullptr, 0, kShareAll, FILE_OPEN, options,
                                       nullptr, 0);
  Entry.reset(status >= 0 ? handle : nullptr);
  return status;
}

bool ReadName(HANDLE Entry, std::byte* Buffer, const wchar_t*& Name, size_t& Length) {
  auto* info = reinterpret_cast<FILE_NAME_INFO*>(Buffer);
  if (!GetFileInformationByHandleEx(Entry, FileNameInfo, info, kNameInfoBytes)) return false;
  Name = info->FileName;
  Length = info->FileNameLength / sizeof(wchar_t);
  return true;
}

bool IsListedObject(HANDLE Entry, LONGLONG Id, LONGLONG ChangeTime) {
  if (Id == 0) return false;
  LARGE_INTEGER index{};
  IO_STATUS_BLOCK io;
  if (NtQueryInformationFile(Entry, &io, &index, sizeof index, kFileInternalInformation) < 0 || index.QuadPart != Id)
    return false;
  FILE_BASIC_INFO basic{};
  return GetFileInformationByHandleEx(Entry, FileBasicInfo, &basic, sizeof basic) &&
         basic.ChangeTime.QuadPart == ChangeTime;
}

bool Dispose(HANDLE Entry, DWORD Attributes, DWORD& Code, std::atomic<bool>& Posix) {
  if (Posix.load(std::memory_order_relaxed)) {
    // The name goes at once, not when the last handle closes.
    FILE_DISPOSITION_INFO_EX ex{FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS |
                                FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE};
    if (SetFileInformationByHandle(Entry, kDispositionInfoEx, &ex, sizeof ex)) return true;
    Code = GetLastError();
    if (Code != ERROR_INVALID_PARAMETER && Code != ERROR_INVALID_FUNCTION && Code != ERROR_NOT_SUPPORTED &&
        Code != ERROR_CALL_NOT_IMPLEMENTED)
      return false;
    Posix.store(false, std::memory_order_relaxed);  // an older system, or a file system without it
  }
  // Read-only is cleared only where the listing shows it: every extra call costs a round trip.
  if (Attributes & FILE_ATTRIBUTE_READONLY) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = WithoutReadOnly(Attributes);
    SetFileInformationByHandle(Entry, FileBasicInfo, &basic, sizeof basic);
  }
  FILE_DISPOSITION_INFO disposition{TRUE};
  if (SetFileInformationByHandle(Entry, FileDispositionInfo, &disposition, sizeof disposition)) return true;
  Code = GetLastError();
  return false;
}

bool RenameInto(HANDLE Entry, HANDLE Folder, const wchar_t* Name, size_t Length) {
  std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + Length * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = FALSE;
  rename->RootDirectory = Folder;
  rename->FileNameLength = static_cast<DWORD>(Length * sizeof(wchar_t));
  std::copy(Name, Name + Length, rename->FileName);
  // Through the native call: the Win32 one does not take a name relative to RootDirectory
  // everywhere (Wine's refuses it). The layouts are the same.
  IO_STATUS_BLOCK io;
  const NTSTATUS status = NtSetInformationFile(Entry, &io, rename, static_cast<ULONG>(buffer.size()),
                                               kFileRenameInformation);
  if (status < 0) SetLastError(RtlNtStatusToDosError(status));
  return status >= 0;
}

}  // namespace platform::tree_deleter
