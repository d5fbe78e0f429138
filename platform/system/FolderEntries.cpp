#include "platform/system/FolderEntries.hpp"

#include <windows.h>
#include <winternl.h>

#include <atomic>
#include <cstddef>

#include <vector>

#include "platform/system/Files.hpp"
#include "platform/system/TreeDeleterCalls.hpp"

namespace platform {
namespace {

using namespace tree_deleter;

// The volume-relative name of what Handle is, as the system sees it now.
bool NameOf(HANDLE Handle, std::wstring& Name) {
  std::vector<std::byte> buffer(kNameInfoBytes);
  const wchar_t* name = nullptr;
  size_t length = 0;
  if (!ReadName(Handle, buffer.data(), name, length)) return false;
  Name.assign(name, length);
  return true;
}

bool SameName(const std::wstring& A, const std::wstring& B) { return SameText(A.data(), A.size(), B.data(), B.size()); }

// Read-only entries go too; the extended disposition first, where the system takes it.
unsigned long Disposed(HANDLE Entry) {
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(Entry, FileBasicInfo, &basic, sizeof basic)) return GetLastError();
  std::atomic<bool> posix{true};
  DWORD code = 0;
  return tree_deleter::Dispose(Entry, basic.FileAttributes, code, posix) ? 0 : code;
}

}  // namespace

UniqueFileHandle OpenCheckedFolder(const std::wstring& Path, bool WithDelete) {
  const std::wstring path = ExcludeTrailingPathDelimiter(ToLongPath(Path));
  UniqueFileHandle folder(CreateFileW(path.c_str(), kFolderAccess | FILE_READ_ATTRIBUTES | SYNCHRONIZE |
                                                        (WithDelete ? DELETE | FILE_WRITE_ATTRIBUTES : 0),
                                      kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!folder) return folder;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  std::wstring final(32768, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(folder.get(), final.data(), static_cast<DWORD>(final.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  final.resize(length < final.size() ? length : 0);
  if (!GetFileInformationByHandleEx(folder.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
      !(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
      !SameName(final, path)) {
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return UniqueFileHandle();
  }
  return folder;
}

unsigned long DeleteFileInFolder(void* Folder, const std::wstring& Name) {
  std::wstring folderName;
  if (!NameOf(Folder, folderName)) return GetLastError();
  UniqueKernelHandle entry;
  const Status status =
      OpenRelative(static_cast<HANDLE>(Folder), Name.data(), Name.size(), kEntryAccess | FILE_WRITE_ATTRIBUTES, false, entry);
  if (status < 0) return RtlNtStatusToDosError(status);
  std::wstring entryName;
  if (!NameOf(entry.get(), entryName)) return GetLastError();
  if (!SameName(entryName, folderName + L"\\" + Name)) return ERROR_CANT_ACCESS_FILE;
  return Disposed(entry.get());
}

unsigned long RemoveOpenFolder(void* Folder) { return Disposed(static_cast<HANDLE>(Folder)); }

}  // namespace platform
