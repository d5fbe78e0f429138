#include "app/safety/TargetSafety.hpp"

#include <cwchar>
#include <cwctype>

namespace app {
namespace {

// Backslashes only, no long-path prefix, no trailing delimiter, upper case (the file
// system does not tell case apart).
std::wstring Canonical(const std::wstring& path) {
  std::wstring p = path;
  for (wchar_t& c : p) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
  if (p.rfind(L"\\\\?\\UNC\\", 0) == 0) p = L"\\\\" + p.substr(8);
  else if (p.rfind(L"\\\\?\\", 0) == 0) p = p.substr(4);
  while (p.size() > 1 && p.back() == L'\\') p.pop_back();
  return p;
}

bool IsInside(const std::wstring& path, const std::wstring& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == L'\\';
}

std::vector<std::wstring> Components(const std::wstring& path) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (size_t pos; (pos = path.find(L'\\', start)) != std::wstring::npos; start = pos + 1)
    if (pos > start) parts.push_back(path.substr(start, pos - start));
  if (start < path.size()) parts.push_back(path.substr(start));
  return parts;
}

bool IsDrive(const std::wstring& part) {
  return part.size() == 2 && (part[0] | 0x20) >= L'a' && (part[0] | 0x20) <= L'z' && part[1] == L':';
}

}  // namespace

bool IsLiteralPath(const std::wstring& Path) {
  std::wstring p = Path;
  for (wchar_t& c : p)
    if (c == L'/') c = L'\\';
  // The long-path prefix is no component of its own.
  if (p.rfind(L"\\\\?\\", 0) == 0) p = p.substr(4);
  const std::vector<std::wstring> parts = Components(p);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::wstring& part = parts[i];
    if (part.back() == L'.' || part.back() == L' ') return false;  // also "." and ".."
    if (part.find(L':') != std::wstring::npos && !(i == 0 && IsDrive(part))) return false;
    for (const wchar_t c : part)
      if (c < L' ' || std::wcschr(L"*?\"<>|", c)) return false;
  }
  return true;
}

bool IsSafeTarget(const std::wstring& Path, const TProtectedFolders& Protected) {
  const std::wstring p = Canonical(Path);
  const std::vector<std::wstring> parts = Components(p);
  for (const std::wstring& part : parts)
    if (part == L"." || part == L"..") return false;

  const bool drive = p.size() >= 2 && std::iswalpha(p[0]) && p[1] == L':';
  const bool share = p.rfind(L"\\\\", 0) == 0 && p.rfind(L"\\\\.\\", 0) != 0;
  if (drive) {
    if (p.size() > 2 && p[2] != L'\\') return false;  // "C:folder" is relative to the drive's working folder
    if (parts.size() < 2) return false;                // the drive root
  } else if (share) {
    if (parts.size() < 3) return false;                // "\\server\share" itself
    // An administrative share ("\\host\C$") is a drive by another name: whatever it leads to,
    // the checks of this host's folders cannot see it.
    if (parts[1].back() == L'$') return false;
  } else {
    return false;                                      // relative, or a device path
  }

  for (const std::wstring& tree : Protected.Trees) {
    const std::wstring t = Canonical(tree);
    if (!t.empty() && (p == t || IsInside(p, t))) return false;
  }
  for (const std::wstring& folder : Protected.Folders) {
    const std::wstring f = Canonical(folder);
    if (!f.empty() && (p == f || IsInside(f, p))) return false;
  }
  for (const std::wstring& parent : Protected.ParentsOf) {
    const std::wstring f = Canonical(parent);
    if (f.empty()) continue;
    if (p == f || IsInside(f, p)) return false;
    if (IsInside(p, f) && p.find(L'\\', f.size() + 1) == std::wstring::npos) return false;
  }
  return true;
}

bool IsWithin(const std::wstring& Path, const std::wstring& Folder) {
  const std::wstring p = Canonical(Path), f = Canonical(Folder);
  return !f.empty() && (p == f || IsInside(p, f));
}

}  // namespace app

namespace app {

bool IsPlainName(const std::wstring& Name) {
  return !Name.empty() && Name != L"." && Name != L".." && Name.find_first_of(L"\\/:") == std::wstring::npos;
}

}  // namespace app
