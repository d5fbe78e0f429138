#include "platform/system/FolderEntries.hpp"

#include <windows.h>
#include <winternl.h>

#include <vector>

#include "platform/system/Files.hpp"

namespace platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The volume-relative name of what Handle is, as the system sees it now.
bool NameOf(HANDLE Handle, std::wstring& Name) {
  std::vector<unsigned char> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
  if (!GetFileInformationByHandleEx(Handle, FileNameInfo, info, static_cast<DWORD>(buffer.size()))) return false;
  Name.assign(info->FileName, info->FileNameLength / sizeof(wchar_t));
  return true;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && (a.empty() || CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                                    static_cast<int>(b.size()), TRUE) == CSTR_EQUAL);
}

bool Dispose(HANDLE Entry) {
  // Read-only entries go too.
  FILE_BASIC_INFO basic{};
  if (GetFileInformationByHandleEx(Entry, FileBasicInfo, &basic, sizeof basic) &&
      (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
    basic.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
    if (!basic.FileAttributes) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(Entry, FileBasicInfo, &basic, sizeof basic);
  }
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(Entry, FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace

UniqueFileHandle OpenCheckedFolder(const std::wstring& Path, bool WithDelete) {
  const std::wstring path = ExcludeTrailingPathDelimiter(ToLongPath(Path));
  UniqueFileHandle folder(CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES |
                                                        SYNCHRONIZE | (WithDelete ? DELETE | FILE_WRITE_ATTRIBUTES : 0),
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
  UNICODE_STRING text;
  text.Buffer = const_cast<wchar_t*>(Name.c_str());
  text.Length = text.MaximumLength = static_cast<USHORT>(Name.size() * sizeof(wchar_t));
  OBJECT_ATTRIBUTES object;
  InitializeObjectAttributes(&object, &text, OBJ_CASE_INSENSITIVE, static_cast<HANDLE>(Folder), nullptr);
  IO_STATUS_BLOCK io;
  HANDLE handle = nullptr;
  const NTSTATUS status =
      NtCreateFile(&handle, DELETE | SYNCHRONIZE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, &object, &io, nullptr,
                   0, kShareAll, FILE_OPEN,
                   FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT | FILE_NON_DIRECTORY_FILE, nullptr, 0);
  if (status < 0) return RtlNtStatusToDosError(status);
  UniqueKernelHandle entry(handle);
  std::wstring entryName;
  if (!NameOf(entry.get(), entryName)) return GetLastError();
  if (!SameName(entryName, folderName + L"\\" + Name)) return ERROR_CANT_ACCESS_FILE;
  return Dispose(entry.get()) ? 0 : GetLastError();
}

unsigned long RemoveOpenFolder(void* Folder) { return Dispose(static_cast<HANDLE>(Folder)) ? 0 : GetLastError(); }

}  // namespace platform
