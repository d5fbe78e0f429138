#include "app/steps/ShortcutFile.hpp"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>

#include <vector>

#include "app/safety/ProtectedFolders.hpp"
#include "lumo/registry/Paths.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/ScopeExit.hpp"
#include "platform/system/Files.hpp"

namespace app {
namespace {

// A shortcut is a few kilobytes; anything much larger is no shortcut of ours.
constexpr LONGLONG kLargestShortcut = 1 << 20;

std::wstring WithoutLongPrefix(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

}  // namespace

TShortcutFile::TShortcutFile(const std::wstring& Path) : FPath(Path) {
  // Not following a link: the entry opened is the one the name gives, whatever it leads to.
  FFile = platform::UniqueFileHandle(CreateFileW(platform::ToLongPath(Path).c_str(),
                                                 GENERIC_READ | DELETE | FILE_WRITE_ATTRIBUTES,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                                 nullptr));
  if (!FFile) {
    const DWORD code = GetLastError();
    FExists = code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND;
    if (FExists) FProblem = L"it cannot be opened: " + platform::SystemErrorMessage(code);
    return;
  }
  FExists = true;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(FFile.get(), &info)) {
    FProblem = L"it cannot be read: " + platform::SystemErrorMessage(GetLastError());
    return;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    FProblem = L"it is a folder";
    return;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    FProblem = L"it is a link";
    return;
  }
  // Where the system follows a link even so (Wine does), the file opened lies elsewhere than
  // its name says; so does one reached through a linked folder.
  std::wstring final(32768, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(FFile.get(), final.data(), static_cast<DWORD>(final.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= final.size()) {
    FProblem = L"its place cannot be named: " + platform::SystemErrorMessage(GetLastError());
    return;
  }
  final.resize(length);
  if (!platform::SameFileName(WithoutLongPrefix(final), ResolvePath(Path))) {
    FProblem = L"it is reached through a link, to \"" + WithoutLongPrefix(final) + L"\"";
    return;
  }
  ReadTarget();
}

void TShortcutFile::ReadTarget() {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(FFile.get(), &size) || size.QuadPart > kLargestShortcut) {
    FProblem = L"it is no shortcut";
    return;
  }
  std::vector<BYTE> bytes(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty() && (!ReadFile(FFile.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                         read != bytes.size())) {
    FProblem = L"it cannot be read: " + platform::SystemErrorMessage(GetLastError());
    return;
  }
  // COM only here: a run that meets no such shortcut never loads it.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  platform::ScopeExit uninitialize([com] {
    if (SUCCEEDED(com)) CoUninitialize();
  });
  platform::ComPtr<IShellLinkW> link;
  platform::ComPtr<IPersistStream> persist;
  platform::ComPtr<IStream> stream;
  *reinterpret_cast<IStream**>(stream.put()) = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
  if (!stream ||
      FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put())) ||
      FAILED(link->QueryInterface(IID_IPersistStream, persist.put())) || FAILED(persist->Load(stream.get()))) {
    FProblem = L"it is no shortcut that can be read";
    return;
  }
  std::wstring target(32768, L'\0');
  // Read as stored: no search for a target that has moved.
  if (link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH) != S_OK) return;
  target.resize(wcslen(target.c_str()));
  FTarget = lumo::ExpandEnvironmentVars(target);
}

bool TShortcutFile::Delete() {
  if (!FFile) return false;
  // A read-only shortcut goes too, as in the current user's folders.
  FILE_BASIC_INFO basic{};
  if (GetFileInformationByHandleEx(FFile.get(), FileBasicInfo, &basic, sizeof basic) &&
      (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
    basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(FFile.get(), FileBasicInfo, &basic, sizeof basic);
  }
  FILE_DISPOSITION_INFO dispose{TRUE};
  if (!SetFileInformationByHandle(FFile.get(), FileDispositionInfo, &dispose, sizeof dispose)) return false;
  FFile.reset();
  return true;
}

}  // namespace app
