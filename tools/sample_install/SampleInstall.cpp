// Creates what the companion installer leaves behind, for the demo, the tests and the
// benchmarks: an install folder (nested folders, some read-only files, the uninstaller), a
// data folder, real shortcuts, the uninstall record and InstallReport.ini.
//
//   sample_install [--name N] [--install-path P] [--data-path P|--no-data] [--exe P]
//                  [--menu V] [--desktop V] [--shortcuts all|report|none] [--no-config]
//                  [--version V] [--report P] [--utf16] [--uninstaller P|--no-uninstaller]
//                  [--no-record] [--record-view 64|32|user[,...]] [--tree FILES,FOLDERS,DEPTH,BYTES]
//                  [--menu-folder P] [--desktop-folder P] [--shortcut-target P]
// --menu/--desktop give the report's raw values ("" leaves the key out); --shortcuts all
// makes both shortcuts whatever the report says. --record-view writes the record in HKLM's
// 64-bit view (the default), its 32-bit view (WOW6432Node) or the current user's HKCU, or in
// each place listed. --menu-folder and --desktop-folder put the shortcuts there instead of
// the current user's folders (another profile's, the common ones); --shortcut-target makes
// them point there instead of at the executable.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/IniFile.hpp"
#include "platform/system/Registry.hpp"

namespace {

// Everything the command line can set. An empty path means it was not given; wmain fills in the
// main paths before Install runs, while empty shortcut folders and targets are resolved where they
// are used.
struct Settings {
  std::wstring name = L"Sample App";
  std::wstring installPath, dataPath, exe, report, uninstaller;
  std::wstring menuFolder, desktopFolder, shortcutTarget;
  std::wstring recordViews = L"64";
  // The menu and desktop values stay text because the report must carry them exactly as given,
  // even when they are not numbers.
  std::wstring menu = L"1", desktop = L"1", version = L"1.0.0", shortcuts = L"report";
  bool noData = false, noConfig = false, utf16 = false, noUninstaller = false, noRecord = false;
  int treeFiles = 0, treeFolders = 0, treeDepth = 0, treeBytes = 0;
};

// Ends the whole process with code 2, so callers need no error path after it. std::exit does not
// unwind the stack: destructors of the callers' locals do not run.
[[noreturn]] void Fail(const std::wstring& what) {
  std::fwprintf(stderr, L"sample_install: %ls\n", what.c_str());
  std::exit(2);
}

// The shell allocates the string and the caller has to release it with CoTaskMemFree, so it is
// copied into a wstring first.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  if (FAILED(SHGetKnownFolderPath(id, 0, nullptr, &path))) Fail(L"no known folder");
  std::wstring result(path);
  CoTaskMemFree(path);
  return result;
}

// Makes missing parent folders itself, so callers can name nested paths in any order. It shares
// its name with the Win32 function, which is why the call inside needs the leading colons.
void WriteFile(const std::wstring& path, const std::string& content, bool readOnly = false) {
  platform::ForceDirectories(platform::ExtractFilePath(path));
  {
    // The inner block closes the handle before the attribute is changed below. CREATE_ALWAYS
    // replaces the content of a file that is already there.
    platform::UniqueFileHandle file(CreateFileW(platform::ToLongPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !::WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr))
      Fail(L"cannot write " + path);
  }
  if (readOnly) SetFileAttributesW(platform::ToLongPath(path).c_str(), FILE_ATTRIBUTE_READONLY);
}

// Builds the whole report as wide text and encodes it in one go at the end, so both encodings
// carry the same lines.
void WriteReport(const Settings& s) {
  std::wstring text = L"[Report]\r\nReport Version=" + s.version + L"\r\n\r\n[Application]\r\nName=" + s.name +
                      L"\r\nInstall Path=" + s.installPath + L"\r\nData Path=" + s.dataPath + L"\r\nExecutable=" +
                      s.exe + L"\r\n";
  // Leaves out the section as a whole, which is a different case from a section with its keys
  // missing.
  if (!s.noConfig) {
    text += L"\r\n[Configuration]\r\n";
    // An empty value drops the key, so a report without the key can be told from one that says 0.
    if (!s.menu.empty()) text += L"Shortcut-Menu=" + s.menu + L"\r\n";
    if (!s.desktop.empty()) text += L"Shortcut-Desktop=" + s.desktop + L"\r\n";
  }
  std::string bytes;
  if (s.utf16) {
    // The byte order mark for little-endian UTF-16. The text can follow as raw bytes because
    // wchar_t is a 16-bit unit on Windows.
    bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  } else {
    // The first call only measures, the second converts. The length is passed explicitly, so no
    // terminating zero is counted or written. Characters missing from the system code page are
    // replaced, so such names need --utf16.
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    bytes.resize(size);
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  }
  WriteFile(s.report, bytes);
}

// Needs COM, which wmain starts before Install. The link is named after the application, so a
// second one of that name in the same folder replaces the first.
void MakeShortcut(const std::wstring& folder, const Settings& s) {
  platform::ForceDirectories(folder);
  platform::ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put())))
    Fail(L"no shell link object");
  link->SetPath((s.shortcutTarget.empty() ? s.exe : s.shortcutTarget).c_str());
  // The working directory stays the install folder even when the shortcut points to another
  // target.
  link->SetWorkingDirectory(s.installPath.c_str());
  link->SetDescription(s.name.c_str());
  platform::ComPtr<IPersistFile> file;
  const std::wstring path = platform::IncludeTrailingPathDelimiter(folder) + s.name + L".lnk";
  // A shell link is saved through its IPersistFile interface. A failed query skips the save and
  // both failures end in the same message.
  HRESULT hr = link->QueryInterface(IID_IPersistFile, file.put());
  if (SUCCEEDED(hr)) hr = file->Save(path.c_str(), TRUE);
  if (FAILED(hr)) Fail(L"cannot save " + path);
  std::wprintf(L"shortcut   %ls\n", path.c_str());
}

// The root and view choose where the record goes; the last parameter only names that place in
// messages.
void WriteRecord(const Settings& s, HKEY root, REGSAM view, const wchar_t* where) {
  // The view is part of the access mask, so the chosen registry view is used whatever the bitness
  // of this program.
  platform::TRegistry reg(KEY_ALL_ACCESS | view);
  reg.SetRootKey(root);
  const std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + s.name;
  if (!reg.OpenKey(key, true)) Fail(L"cannot create " + std::wstring(where) + L" " + key);
  const std::wstring uninstaller = L"\"" + platform::IncludeTrailingPathDelimiter(s.installPath) + L"uninstaller.exe\"";
  reg.WriteString(L"DisplayName", s.name);
  // A fixed value: --version changes only the report's version.
  reg.WriteString(L"DisplayVersion", L"1.0.0");
  reg.WriteString(L"Publisher", L"Sample Publisher");
  reg.WriteString(L"InstallLocation", s.installPath);
  reg.WriteString(L"DisplayIcon", s.exe);
  reg.WriteString(L"UninstallString", uninstaller);
  reg.WriteString(L"QuietUninstallString", uninstaller + L" -silent");
  reg.WriteInteger(L"NoModify", 1);
  reg.WriteInteger(L"NoRepair", 1);
  std::wprintf(L"record     %ls\\%ls\n", where, key.c_str());
}

// Splits the list at its commas and writes one record for each entry. Entries are checked as they
// are reached, so records before an unknown one are already written when the program stops.
void WriteRecords(const Settings& s) {
  size_t start = 0;
  // For "64,user" the start goes 0, 3, 8 and the loop ends past the length of 7. The test includes
  // the length itself, so an empty list or a trailing comma gives an empty entry, which is
  // refused.
  while (start <= s.recordViews.size()) {
    // Without another comma find returns npos, and the minimum turns that into the end of the
    // text.
    const size_t end = std::min(s.recordViews.find(L',', start), s.recordViews.size());
    const std::wstring view = s.recordViews.substr(start, end - start);
    if (view == L"64") WriteRecord(s, HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"HKLM (64-bit view)");
    else if (view == L"32") WriteRecord(s, HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"HKLM (32-bit view)");
    else if (view == L"user") WriteRecord(s, HKEY_CURRENT_USER, KEY_WOW64_64KEY, L"HKCU");
    else Fail(L"--record-view wants 64, 32 or user");
    start = end + 1;
  }
}

// A generated tree for the benchmarks: files spread over folders up to the given depth.
void WriteTree(const std::wstring& root, const Settings& s) {
  // The root is entry 0 and counts as one of the requested folders, so 10 folders means the root
  // and nine below it. It also keeps the list from being empty, which the modulo further down
  // relies on.
  std::vector<std::wstring> folders{root};
  for (int i = 1; i < s.treeFolders; ++i) {
    // Folders 1 to 3 get the root as parent, 4 to 6 get dir1, 7 to 9 get dir2. The reference
    // points into the vector and is last read before push_back can move the elements.
    const std::wstring& parent = folders[(i - 1) / 3];  // each folder gets about three children
    int depth = 0;
    // The backslashes after the root give the parent's level: 0 for the root, 1 for dir1.
    for (wchar_t c : parent.substr(root.size())) depth += c == L'\\';
    // The root counts as a level. With a depth of 3, dir4 goes into dir1, but dir13, whose parent
    // dir4 is already at level 2, goes directly under the root.
    folders.push_back((depth < s.treeDepth - 1 ? parent : root) + L"\\dir" + std::to_wstring(i));
  }
  for (const std::wstring& f : folders) platform::ForceDirectories(f);
  const std::string content(static_cast<size_t>(s.treeBytes), 'x');
  // Files are dealt to the folders in turn, and every tenth one, starting with file0, is
  // read-only.
  for (int i = 0; i < s.treeFiles; ++i)
    WriteFile(folders[i % folders.size()] + L"\\file" + std::to_wstring(i) + L".dat", content, i % 10 == 0);
}

// Lays down the files first, then the report, the shortcuts and the record. The paths must already
// be filled in by wmain.
void Install(const Settings& s) {
  // Without its trailing delimiter the root can be joined with names that start with a backslash.
  const std::wstring root = platform::ExcludeTrailingPathDelimiter(s.installPath);
  // Only text that begins with MZ, so the file cannot be run.
  WriteFile(s.exe, "MZ sample application\n");
  WriteFile(root + L"\\readme.txt", "Sample application\r\n", true);
  WriteFile(root + L"\\license.txt", "Sample licence\r\n");
  WriteFile(root + L"\\bin\\engine.dll", "MZ engine\n");
  WriteFile(root + L"\\bin\\plugins\\codec.dll", "MZ codec\n", true);
  WriteFile(root + L"\\resources\\images\\logo.png", "PNG\n");
  WriteFile(root + L"\\resources\\lang\\en.ini", "[strings]\r\n");
  // The file count alone switches the tree on; folders asked for with zero files are not made.
  if (s.treeFiles > 0) WriteTree(root + L"\\data", s);
  if (!s.noUninstaller) platform::CopyFileTo(s.uninstaller, root + L"\\uninstaller.exe");
  std::wprintf(L"install    %ls\n", s.installPath.c_str());
  if (!s.noData && !s.dataPath.empty()) {
    const std::wstring data = platform::ExcludeTrailingPathDelimiter(s.dataPath);
    WriteFile(data + L"\\settings.ini", "[settings]\r\n");
    WriteFile(data + L"\\cache\\cache.bin", "cache\n");
    std::wprintf(L"data       %ls\n", s.dataPath.c_str());
  }
  WriteReport(s);
  std::wprintf(L"report     %ls\n", s.report.c_str());
  // Decides from a raw report value whether its shortcut exists. "all" is tested first and so wins
  // over --no-config. Otherwise the value must parse as a number other than zero: "1" makes a
  // shortcut, "0" or "yes" does not.
  auto created = [&](const std::wstring& value) {
    if (s.shortcuts == L"all") return true;
    if (s.shortcuts == L"none" || s.noConfig) return false;
    int n = 0;
    return platform::TryStrToInt(value, n) && n != 0;
  };
  // The known folder is looked up only when no folder was given.
  if (created(s.menu)) MakeShortcut(s.menuFolder.empty() ? KnownFolder(FOLDERID_Programs) : s.menuFolder, s);
  if (created(s.desktop)) MakeShortcut(s.desktopFolder.empty() ? KnownFolder(FOLDERID_Desktop) : s.desktopFolder, s);
  if (!s.noRecord) WriteRecords(s);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::wstring a = argv[i];
    // Takes the following argument as the option's value and moves the loop index on through the
    // reference, so the value is not read as an option itself.
    auto next = [&]() -> std::wstring {
      if (i + 1 >= argc) Fail(L"missing value after " + a);
      return argv[++i];
    };
    if (a == L"--name") s.name = next();
    else if (a == L"--install-path") s.installPath = next();
    else if (a == L"--data-path") s.dataPath = next();
    else if (a == L"--no-data") s.noData = true;
    else if (a == L"--exe") s.exe = next();
    else if (a == L"--menu") s.menu = next();
    else if (a == L"--desktop") s.desktop = next();
    else if (a == L"--shortcuts") s.shortcuts = next();
    else if (a == L"--no-config") s.noConfig = true;
    else if (a == L"--version") s.version = next();
    else if (a == L"--report") s.report = next();
    else if (a == L"--utf16") s.utf16 = true;
    else if (a == L"--uninstaller") s.uninstaller = next();
    else if (a == L"--no-uninstaller") s.noUninstaller = true;
    else if (a == L"--no-record") s.noRecord = true;
    else if (a == L"--record-view") s.recordViews = next();
    else if (a == L"--menu-folder") s.menuFolder = next();
    else if (a == L"--desktop-folder") s.desktopFolder = next();
    else if (a == L"--shortcut-target") s.shortcutTarget = next();
    else if (a == L"--tree") {
      // All four numbers must be present. The temporary string lives until the whole condition has
      // been evaluated, so its pointer stays valid for swscanf.
      if (std::swscanf(next().c_str(), L"%d,%d,%d,%d", &s.treeFiles, &s.treeFolders, &s.treeDepth, &s.treeBytes) != 4)
        Fail(L"--tree wants FILES,FOLDERS,DEPTH,BYTES");
    } else Fail(L"unknown option " + a);
  }
  // Only negative results are failures; S_FALSE, for COM already initialised on this thread, is
  // positive and passes.
  if (CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) < 0) Fail(L"no COM");
  // Defaults wait until all options are read, so --name may come anywhere. The install path comes
  // first because the executable and the report are derived from it.
  if (s.installPath.empty()) s.installPath = KnownFolder(FOLDERID_ProgramFiles) + L"\\" + s.name;
  if (s.dataPath.empty() && !s.noData) s.dataPath = KnownFolder(FOLDERID_LocalAppData) + L"\\" + s.name;
  // --no-data wins over --data-path, and the report then carries an empty Data Path.
  if (s.noData) s.dataPath.clear();
  if (s.exe.empty()) s.exe = platform::IncludeTrailingPathDelimiter(s.installPath) + s.name + L".exe";
  if (s.report.empty()) s.report = platform::IncludeTrailingPathDelimiter(s.installPath) + L"InstallReport.ini";
  if (s.uninstaller.empty())
    s.uninstaller = platform::ExtractFilePath(platform::GetExecutablePath()) + L"uninstaller.exe";
  // Errors thrown by the platform helpers end like the others, with a message and exit code 2.
  try {
    Install(s);
  } catch (const platform::Exception& e) {
    Fail(e.Message());
  }
  // By now the shortcut interfaces are released, since they are locals of MakeShortcut.
  CoUninitialize();
  return 0;
}
