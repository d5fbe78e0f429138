/*
 * Wraps the Win32 calls that test, copy, create, list and delete files, and takes path texts apart
 * without touching the disk. Attributes, RemoveFile, CopyFileTo and ForceDirectories send their
 * paths through ToLongPath right before the system call; it leans on IsAbsolutePath and
 * GetFullPath and returns the path unchanged when no long form can be made. Nothing is kept
 * between calls, so the functions can be called in any order.
 */
#include "platform/system/Files.hpp"

#include <windows.h>

#include <cwctype>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/TreeDeleter.hpp"

namespace platform {
namespace {

DWORD Attributes(const std::wstring& path) { return GetFileAttributesW(ToLongPath(path).c_str()); }

struct Entry {
  std::wstring name;
  DWORD attributes;
};

// A folder that cannot be searched gives an empty list, just as an empty folder does; the "." and
// ".." entries are left out.
std::vector<Entry> ListEntries(const std::wstring& longFolder) {
  std::vector<Entry> entries;
  WIN32_FIND_DATAW data;
  UniqueFindHandle find(FindFirstFileExW((longFolder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!find) return entries;
  do {
    const wchar_t* n = data.cFileName;
    if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
    entries.push_back({n, data.dwFileAttributes});
  } while (FindNextFileW(find.get(), &data));
  return entries;
}

}  // namespace

bool FileExists(const std::wstring& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::wstring& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::wstring& path) { return DeleteFileW(ToLongPath(path).c_str()) != 0; }

void CopyFileTo(const std::wstring& from, const std::wstring& to) {
  if (!::CopyFileW(ToLongPath(from).c_str(), ToLongPath(to).c_str(), FALSE)) {
    const DWORD code = GetLastError();
    throw EInOutError(L"Cannot copy \"" + from + L"\" to \"" + to + L"\": " + SystemErrorMessage(code), code);
  }
}

bool ForceDirectories(const std::wstring& path) {
  const std::wstring folder = ExcludeTrailingPathDelimiter(path);
  if (folder.empty()) return false;
  if (DirectoryExists(folder)) return true;
  // Parents come first: for "C:\a\b" the calls go down to "C:\", which exists, and then create
  // "C:\a" and "C:\a\b" on the way back. A plain "a" has no parent text and is created in the
  // current folder.
  const std::wstring parent = ExcludeTrailingPathDelimiter(ExtractFilePath(folder));
  if (!parent.empty() && parent != folder && !ForceDirectories(parent)) return false;
  // ERROR_ALREADY_EXISTS counts as success because another process may create the folder after the
  // check above.
  return CreateDirectoryW(ToLongPath(folder).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::vector<std::wstring> ListFileNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const Entry& entry : ListEntries(ExcludeTrailingPathDelimiter(folder)))
    if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(entry.name);
  return names;
}

void DeleteDirectoryTree(const std::wstring& folder) { TTreeDeleter().Run(folder); }

std::wstring GetCurrentDir() {
  // With no buffer the call returns the length with the closing null; the second call returns it
  // without.
  std::wstring buffer(GetCurrentDirectoryW(0, nullptr), L'\0');
  buffer.resize(GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data()));
  return buffer;
}

std::wstring GetExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A path that was cut fills the whole buffer, so only a smaller length proves it complete.
    // Otherwise the buffer doubles, from 260 to 520 and so on. A failed call returns 0 and gives
    // an empty text.
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::wstring ExtractFilePath(const std::wstring& path) {
  // Only "\" and ":" end the folder part: "C:\a\b.txt" gives "C:\a\", "C:b.txt" gives "C:", and a
  // bare name gives an empty text.
  const size_t pos = path.find_last_of(L"\\:");
  return pos == std::wstring::npos ? std::wstring() : path.substr(0, pos + 1);
}

std::wstring ExtractFileName(const std::wstring& path) {
  const size_t pos = path.find_last_of(L"\\:");
  return pos == std::wstring::npos ? path : path.substr(pos + 1);
}

bool SameFileName(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

std::wstring IncludeTrailingPathDelimiter(const std::wstring& path) {
  return (!path.empty() && path.back() == L'\\') ? path : path + L'\\';
}

std::wstring ExcludeTrailingPathDelimiter(const std::wstring& path) {
  std::wstring result = path;
  // Keep the delimiter of a drive root ("C:\") and of the "\\?\" prefix itself.
  while (result.size() > 1 && result.back() == L'\\' && !(result.size() == 3 && result[1] == L':')) result.pop_back();
  return result;
}

bool IsAbsolutePath(const std::wstring& path) {
  if (path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/'))
    return true;
  return path.size() >= 3 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/') &&
         path[2] != L'\\' && path[2] != L'/';
}

std::wstring GetFullPath(const std::wstring& path) {
  if (path.empty()) return {};
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring buffer(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, buffer.data(), nullptr);
  // A relative path depends on the current folder, which may change between the two calls; a
  // result that no longer fits counts as a failure.
  if (length == 0 || length >= size) return {};
  buffer.resize(length);
  return buffer;
}

std::wstring ToLongPath(const std::wstring& path) {
  // The prefix switches off the system's own path parsing, so "." and ".." have to be resolved
  // before it is added: "C:\a\..\b" becomes "\\?\C:\b".
  if (path.rfind(L"\\\\?\\", 0) == 0 || !IsAbsolutePath(path)) return path;
  const std::wstring full = GetFullPath(path);
  if (full.empty()) return path;
  // A share needs the UNC form, with its two leading backslashes dropped: "\\server\share\x"
  // becomes "\\?\UNC\server\share\x".
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace platform
