#include "platform/system/TreeDeleter.hpp"

#include <windows.h>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"

namespace platform {
namespace {

bool IsDots(const wchar_t* n) { return n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0)); }

// Clears the read-only attribute only where the find data shows it: every extra call costs
// a round trip to the file system.
void ClearReadOnly(const wchar_t* path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
}

}  // namespace

void TTreeDeleter::Run(const std::wstring& Folder) {
  if (!IsAbsolutePath(Folder)) throw EInOutError(L"Invalid folder path \"" + Folder + L"\"", ERROR_BAD_PATHNAME);
  FFiles = FFolders = 0;
  FPath.reserve(32768);
  FPath = ExcludeTrailingPathDelimiter(ToLongPath(Folder));
  const DWORD attributes = GetFileAttributesW(FPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  DeleteFolder(attributes);
}

bool TTreeDeleter::Left(unsigned long Code) { return OnEntryLeft && OnEntryLeft(FPath, Code); }

// Deletes the folder at FPath (contents first unless it is a link). True when it is gone or will go later.
bool TTreeDeleter::DeleteFolder(unsigned long Attributes) {
  const bool link = Attributes & FILE_ATTRIBUTE_REPARSE_POINT;
  const bool contentsGo = link || DeleteContents();
  ClearReadOnly(FPath.c_str(), Attributes);
  if (RemoveDirectoryW(FPath.c_str())) {
    ++FFolders;
    return true;
  }
  const DWORD code = GetLastError();
  if (code == ERROR_DIR_NOT_EMPTY && !link) {
    // Left because of what it still holds, which has been reported already.
    if (!contentsGo) return false;
    if (OnFolderPending) OnFolderPending(FPath);
    return true;
  }
  return Left(code);
}

// Deletes everything inside the folder at FPath. True when all of it is gone or will go later.
bool TTreeDeleter::DeleteContents() {
  const size_t length = FPath.size();
  FPath += L"\\*";
  WIN32_FIND_DATAW data;
  UniqueFindHandle find(FindFirstFileExW(FPath.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH));
  FPath.resize(length);
  if (!find) return true;
  bool allGo = true;
  do {
    if (IsDots(data.cFileName)) continue;
    FPath += L'\\';
    FPath += data.cFileName;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      allGo = DeleteFolder(data.dwFileAttributes) && allGo;
    } else {
      ClearReadOnly(FPath.c_str(), data.dwFileAttributes);
      if (DeleteFileW(FPath.c_str())) ++FFiles;
      else allGo = Left(GetLastError()) && allGo;
    }
    FPath.resize(length);
  } while (FindNextFileW(find.get(), &data));
  return allGo;
}

}  // namespace platform
