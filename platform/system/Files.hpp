#pragma once
// Files and folders. Paths are plain Windows paths; long absolute paths are handed to the
// system with the "\\?\" prefix where the call needs it.
#include <functional>
#include <string>
#include <vector>

namespace platform {

bool FileExists(const std::wstring& path);
bool DirectoryExists(const std::wstring& path);
// Deletes a file; false when it is missing or cannot be deleted.
bool RemoveFile(const std::wstring& path);
// Raises EInOutError when the copy fails.
void CopyFileTo(const std::wstring& from, const std::wstring& to);
// Creates the folder and any missing parents; false when that fails.
bool ForceDirectories(const std::wstring& path);

// Names of the plain files (no folders) directly inside folder, in the order the file system lists them.
std::vector<std::wstring> ListFileNames(const std::wstring& folder);

// Deletes folder with everything in it, depth first. Read-only entries go too. An entry that
// cannot be deleted (a file held open, say) stays without an error, and so do the folders that
// still hold it. A junction or symbolic link is removed itself, never followed. Raises
// EInOutError only when the path is not a valid folder path (empty or relative).
void DeleteDirectoryTree(const std::wstring& folder);

std::wstring GetCurrentDir();
std::wstring GetExecutablePath();  // full path of the running executable
std::wstring ExtractFilePath(const std::wstring& path);  // up to and including the last "\" or ":"
std::wstring ExtractFileName(const std::wstring& path);
// Whether two file names (or paths) name the same file as Windows compares them: ignoring
// letter case.
bool SameFileName(const std::wstring& a, const std::wstring& b);
std::wstring IncludeTrailingPathDelimiter(const std::wstring& path);
std::wstring ExcludeTrailingPathDelimiter(const std::wstring& path);
// True for "C:\..." and "\\server\share\..." paths.
bool IsAbsolutePath(const std::wstring& path);
// Full path with "." and ".." resolved (no file system access); empty on failure.
std::wstring GetFullPath(const std::wstring& path);
// The "\\?\" form of an absolute path, so that paths over 260 characters work.
std::wstring ToLongPath(const std::wstring& path);

}  // namespace platform
