#pragma once
// The system calls of the tree deletion on one entry: open relative to its folder, read back
// the name it really has, mark it for deletion, rename it through its handle.
#include <windows.h>

#include <atomic>
#include <cstddef>

#include "platform/core/Handle.hpp"

namespace platform::tree_deleter {

using Status = long;  // NTSTATUS
constexpr Status kObjectNameNotFound = static_cast<Status>(0xC0000034);
constexpr Status kObjectPathNotFound = static_cast<Status>(0xC000003A);
constexpr Status kSharingViolation = static_cast<Status>(0xC0000043);
constexpr Status kFileIsADirectory = static_cast<Status>(0xC00000BA);
constexpr Status kNotADirectory = static_cast<Status>(0xC0000103);

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE;
constexpr ACCESS_MASK kEntryAccess = DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES;
// Room for the longest volume-relative name the system gives.
constexpr DWORD kNameInfoBytes = sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t);

bool IsDots(const wchar_t* Name, size_t Length);
bool SameText(const wchar_t* A, size_t ALength, const wchar_t* B, size_t BLength);

// Opens Name inside Parent, asking the system not to follow a link there.
Status OpenRelative(HANDLE Parent, const wchar_t* Name, size_t Length, ACCESS_MASK Access, bool Folder,
                    UniqueKernelHandle& Entry);

// The volume-relative name of what Entry really is, as the system sees it now, read into
// Buffer (kNameInfoBytes). False with the system's code in GetLastError().
bool ReadName(HANDLE Entry, std::byte* Buffer, const wchar_t*& Name, size_t& Length);

// True when Entry is the object that a listing showed as Id, changed last at ChangeTime: the
// same file ID, and the same change time to the system's precision, which no one can set.
bool IsListedObject(HANDLE Entry, LONGLONG Id, LONGLONG ChangeTime);

// Marks Entry for deletion; read-only entries too. False with Code when the system refuses.
// Posix says whether the system takes the extended disposition; it is cleared at the first
// refusal that says it does not.
bool Dispose(HANDLE Entry, DWORD Attributes, DWORD& Code, std::atomic<bool>& Posix);

// Renames Entry to Name inside Folder, through the handle. False with the system's code in
// GetLastError().
bool RenameInto(HANDLE Entry, HANDLE Folder, const wchar_t* Name, size_t Length);

}  // namespace platform::tree_deleter
