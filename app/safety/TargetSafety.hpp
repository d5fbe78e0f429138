#pragma once
// Which folders the uninstaller may remove. An install report is outside input: a broken or
// hostile one must not make the uninstaller delete a drive, the system or a user's own folders.
#include <string>
#include <vector>

namespace app {

struct TProtectedFolders {
  std::vector<std::wstring> Trees;       // never removed, nor anything inside them (the Windows folder)
  std::vector<std::wstring> Folders;     // never removed themselves, nor any parent of them
  std::vector<std::wstring> ParentsOf;   // their direct children are protected too (each user profile)
};

// True when Path names the folder that it seems to name, judged as written: no component is
// "." or "..", none ends in a dot or a space (Win32 strips those, so another folder would be
// the one removed), no colon stands outside the drive (a stream suffix spells a folder in a
// way that no comparison of names recognises), and no component holds a character that no
// file name may hold (control characters, wildcards, quotes, "<", ">", "|": a wildcard would
// make a lookup list other entries). Doubled and trailing separators are fine.
bool IsLiteralPath(const std::wstring& Path);

// True when Path (a full path) may be removed: it is absolute, not a drive or share root, not on
// an administrative share, not inside a protected tree, not a protected folder or a parent of
// one, and no user profile.
bool IsSafeTarget(const std::wstring& Path, const TProtectedFolders& Protected);

// True when Path (a full path) is Folder or lies inside it, compared as the file system
// compares names: letter case, the kind of separator, a trailing separator and the long-path
// prefix do not count. An empty Folder holds nothing.
bool IsWithin(const std::wstring& Path, const std::wstring& Folder);

}  // namespace app

namespace app {

// True when Name can name one file or registry key: not empty, no path separator or drive
// colon, and not "." or "..".
bool IsPlainName(const std::wstring& Name);

}  // namespace app
