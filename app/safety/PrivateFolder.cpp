#include "app/safety/PrivateFolder.hpp"

#include "app/safety/Digest.hpp"

#include <windows.h>
#include <bcrypt.h>
#include <sddl.h>

#include <optional>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"

namespace app {
namespace {

std::wstring RandomHex(size_t bytes) {
  std::vector<std::uint8_t> random(bytes);
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random.data(), static_cast<ULONG>(random.size()),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    throw platform::EInOutError(L"No random numbers for the temporary folder", ERROR_GEN_FAILURE);
  return HexText(random.data(), random.size());
}

constexpr std::size_t kRandomBytes = 16;

bool IsLowerHex(const std::wstring& text) {
  for (wchar_t c : text)
    if (!(c >= L'0' && c <= L'9') && !(c >= L'a' && c <= L'f')) return false;
  return true;
}

// The path that the system reaches through Handle, or empty.
std::wstring ReachedPath(HANDLE Handle) {
  wchar_t reached[1024];
  const DWORD length = GetFinalPathNameByHandleW(Handle, reached, 1024, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  return length == 0 || length >= 1024 ? std::wstring() : std::wstring(reached, length);
}

// The entry opened itself, never what a link in its place points to: with the reparse flag a
// link is opened as a link, and where the system follows it anyway (Wine's Unix links) the
// path that the handle reaches is not the one asked for.
platform::UniqueFileHandle OpenExactly(const std::wstring& Path, const std::wstring& Expected, DWORD Share,
                                       bool Folder) {
  platform::UniqueFileHandle handle(CreateFileW(
      Path.c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE | (Folder ? FILE_LIST_DIRECTORY : 0), Share, nullptr, OPEN_EXISTING,
      FILE_FLAG_OPEN_REPARSE_POINT | (Folder ? FILE_FLAG_BACKUP_SEMANTICS : 0), nullptr));
  if (!handle) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
      ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != Folder || (!Folder && info.nNumberOfLinks != 1))
    return {};
  const std::wstring reached = ReachedPath(handle.get());
  if (reached.empty() || !platform::SameFileName(reached, Expected)) return {};
  return handle;
}

// The path that the system reaches through Path, or empty.
std::wstring FinalPath(const std::wstring& Path) {
  const platform::UniqueFileHandle handle(CreateFileW(Path.c_str(), FILE_READ_ATTRIBUTES,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return handle ? platform::ExcludeTrailingPathDelimiter(ReachedPath(handle.get())) : std::wstring();
}

bool DeleteOnClose(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

bool MadeInTheLastMinute(const FILETIME& created) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return ticks(now) < ticks(created) + 60ULL * 10000000ULL;
}

// True when Folder (opened with FILE_LIST_DIRECTORY) holds nothing, or nothing but File. Read
// through the handle: a lookup by path would be refused while the handle may delete.
bool HoldsAtMost(HANDLE Folder, const std::wstring& File) {
  alignas(8) unsigned char buffer[4096];
  for (FILE_INFO_BY_HANDLE_CLASS request = FileFullDirectoryRestartInfo;; request = FileFullDirectoryInfo) {
    if (!GetFileInformationByHandleEx(Folder, request, buffer, sizeof buffer)) return GetLastError() == ERROR_NO_MORE_FILES;
    for (auto* entry = reinterpret_cast<FILE_FULL_DIR_INFO*>(buffer);;
         entry = reinterpret_cast<FILE_FULL_DIR_INFO*>(reinterpret_cast<unsigned char*>(entry) + entry->NextEntryOffset)) {
      const std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L".." && !platform::SameFileName(name, File)) return false;
      if (entry->NextEntryOffset == 0) break;
    }
  }
}

// Removes Parent\Name when it holds nothing but an unheld File; true when it has gone.
bool RemoveIfUnused(const std::wstring& Parent, const std::wstring& ParentReached, const std::wstring& Name,
                    const std::wstring& File) {
  const std::wstring folderPath = Parent + Name;
  platform::UniqueFileHandle folder =
      OpenExactly(folderPath, ParentReached + L"\\" + Name, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true);
  if (!folder || !HoldsAtMost(folder.get(), File)) return false;
  // No sharing: a run that still holds its copy keeps the file, and with it the folder.
  if (platform::UniqueFileHandle file =
          OpenExactly(folderPath + L"\\" + File, ParentReached + L"\\" + Name + L"\\" + File, 0, false)) {
    if (!DeleteOnClose(file.get())) return false;
  } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
    return false;
  }
  // Fails while anything else is in it.
  return DeleteOnClose(folder.get());
}

}  // namespace

platform::UniqueFileHandle HoldPrivateFile(const std::wstring& Path) {
  return platform::UniqueFileHandle(
      CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::vector<std::wstring> RemoveUnusedPrivateFolders(const std::wstring& Parent, const std::wstring& Prefix,
                                                     const std::wstring& File, const std::wstring& Own) {
  std::vector<std::wstring> removed;
  // The parent as the system names it, asked for at the first earlier copy: most runs find none.
  std::optional<std::wstring> reached;
  WIN32_FIND_DATAW data;
  platform::UniqueFindHandle find(FindFirstFileW((Parent + Prefix + L"*").c_str(), &data));
  if (!find) return removed;
  do {
    const std::wstring name = data.cFileName;
    if (name.size() != Prefix.size() + 2 * kRandomBytes || !name.starts_with(Prefix) ||
        !IsLowerHex(name.substr(Prefix.size())))
      continue;
    if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != FILE_ATTRIBUTE_DIRECTORY)
      continue;
    if (platform::SameFileName(Parent + name, Own) || MadeInTheLastMinute(data.ftCreationTime)) continue;
    if (!reached) reached = FinalPath(Parent);
    if (reached->empty()) return removed;
    if (RemoveIfUnused(Parent, *reached, name, File)) removed.push_back(Parent + name);
  } while (FindNextFileW(find.get(), &data));
  return removed;
}

std::wstring CreatePrivateFolder(const std::wstring& Parent, const std::wstring& Prefix, bool AdministratorsOnly) {
  // Protected, so that nothing is inherited from the parent: administrators and the system
  // get full control, users read and execute.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const wchar_t* const access = AdministratorsOnly ? L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)"
                                                   : L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(access, SDDL_REVISION_1, &descriptor, nullptr))
    throw platform::EInOutError(L"Cannot describe the temporary folder's access", GetLastError());
  platform::ScopeExit freeDescriptor([&] { LocalFree(descriptor); });
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::wstring folder = Parent + Prefix + RandomHex(kRandomBytes);
    if (CreateDirectoryW(folder.c_str(), &attributes)) return folder;
    const DWORD code = GetLastError();
    if (code != ERROR_ALREADY_EXISTS)
      throw platform::EInOutError(L"Cannot create \"" + folder + L"\": " + platform::SystemErrorMessage(code), code);
  }
  throw platform::EInOutError(L"Cannot create a temporary folder in \"" + Parent + L"\"", ERROR_ALREADY_EXISTS);
}

}  // namespace app
