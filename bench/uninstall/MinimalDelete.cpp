// Baseline of the uninstall benchmark: the strictest recursive delete that still removes
// read-only files. FindFirstFileW, one "\\?\" path buffer for the whole walk, the attribute
// cleared only where the find data shows it, no allocation per entry.
#include <windows.h>

#include <cwchar>

static wchar_t path[32768];

static void Remove(size_t length) {
  WIN32_FIND_DATAW data;
  wcscpy(path + length, L"\\*");
  HANDLE find = FindFirstFileW(path, &data);
  path[length] = 0;
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const wchar_t* n = data.cFileName;
      if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
      path[length] = L'\\';
      const size_t nameLength = wcslen(n);
      wmemcpy(path + length + 1, n, nameLength + 1);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path, data.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        Remove(length + 1 + nameLength);
      else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(path);
      else
        DeleteFileW(path);
      path[length] = 0;
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(path);
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  wcscpy(path, L"\\\\?\\");
  wcscat(path, argv[1]);
  Remove(wcslen(path));
  return GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES ? 0 : 1;
}
