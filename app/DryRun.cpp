/*
 * Checks the shortcuts, folders and registry key chosen through Options and reports those that
 * exist to console and log. Options must be filled in beforehand. Each listed folder gets its own
 * TTreeSize, which one recursive scan adds up.
 */
#include "app/DryRun.hpp"

#include <windows.h>

#include <cstdint>

#include "app/ConsoleAndDialogs.hpp"
#include "app/Options.hpp"
#include "app/TargetSafety.hpp"
#include "app/UninstallLog.hpp"
#include "app/UninstallSteps.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"

namespace app {
namespace {

struct TTreeSize {
  std::uint64_t Files = 0, Folders = 0, Bytes = 0;
};

// Counts what the folder deletion would remove; like it, never follows a link.
void Measure(std::wstring& path, TTreeSize& size) {
  // All levels share one path buffer: a child's name is appended for the recursive call, then cut
  // back to this length, so the next sibling starts from the same prefix.
  const size_t length = path.size();
  WIN32_FIND_DATAW data;
  platform::UniqueFindHandle find(FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &data,
                                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  // A folder that cannot be opened adds nothing from below it, though its parent has already
  // counted it.
  if (!find) return;
  do {
    const wchar_t* n = data.cFileName;
    if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ++size.Folders;
      // A junction or directory link counts as one folder, its target's contents as nothing.
      if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
      path += L'\\';
      path += n;
      Measure(path, size);
      path.resize(length);
    } else {
      ++size.Files;
      // Joins two 32-bit halves: high 1 and low 5 give 4294967301. The cast must precede the
      // shift, which a 32-bit value cannot take.
      size.Bytes += (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
  } while (FindNextFileW(find.get(), &data));
}

void Say(const std::wstring& text) {
  ConsoleWrite(L"(!) " + text);
  LogLine(L"List: " + text);
}

void ListShortcut(lumo::TUserFolder Folder, bool Created) {
  const std::wstring path = ShortcutPath(Folder);
  if (!path.empty() && Created && platform::FileExists(path)) Say(L"Shortcut: " + path);
}

void ListFolder(const std::wstring& folder) {
  if (!platform::DirectoryExists(folder)) return;
  TTreeSize size;
  // The trailing delimiter goes because Measure adds its own before each name.
  std::wstring path = platform::ExcludeTrailingPathDelimiter(platform::ToLongPath(folder));
  Measure(path, size);
  Say(L"Folder: " + folder + L" (" + std::to_wstring(size.Files) + L" files in " + std::to_wstring(size.Folders) +
      L" folders, " + std::to_wstring(size.Bytes) + L" bytes)");
}

}  // namespace

void ListTargets() {
  ConsoleWrite(L"(!) Uninstall type: list only, nothing is removed");
  ListShortcut(lumo::TUserFolder::ufPrograms, Options.CreateStartMenu);
  ListShortcut(lumo::TUserFolder::ufDesktop, Options.CreateDesktop);
  ListFolder(Options.InstallPath);
  // A data folder inside the install folder goes with it, and is counted there.
  const bool dataInside = IsWithin(platform::GetFullPath(Options.AppDataPath), platform::GetFullPath(Options.InstallPath));
  if (Options.RemoveProgramData && !Options.AppDataPath.empty() && !dataInside)
    ListFolder(Options.AppDataPath);
  if (const std::wstring key = UninstallRecordKey(); !key.empty()) {
    platform::TRegistry reg(KEY_READ | KEY_WOW64_64KEY);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // A missing key ends the whole function, so a further target has to be listed above this
    // block.
    if (!reg.KeyExists(key)) return;
    if (const std::wstring folder = ForeignRecordFolder(); !folder.empty()) Say(KeptRecordLine(folder));
    else Say(L"Uninstall record: HKEY_LOCAL_MACHINE\\" + key);
  }
}

}  // namespace app
