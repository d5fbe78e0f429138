#include "tests/support/TestSupport.hpp"

#include <shlobj.h>

#include <atomic>
#include <cstdio>
#include <cwchar>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/SystemInfo.hpp"
#include "tests/support/Waits.hpp"

namespace testing_support {

std::wstring BinPath(const std::wstring& name) {
  return platform::ExtractFilePath(platform::GetExecutablePath()) + name;
}

std::wstring BuiltUninstaller() { return BinPath(L"uninstaller.exe"); }

std::wstring ReportSwitch(const std::wstring& Report) { return L"-r \"" + Report + L"\""; }

std::wstring FixturePath(const std::wstring& name) {
  std::wstring dir = platform::FromUtf8(TEST_FIXTURES_DIR);
  // For example, /src/fixtures becomes Z:/src/fixtures, while a path with a drive letter stays as
  // it is.
  if (!dir.empty() && dir.front() == L'/') dir = L"Z:" + dir;
  return dir + L"/" + name;
}

ProcessResult RunProcess(const std::wstring& CommandLine, const std::wstring& Directory, DWORD TimeoutMs) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readRaw = nullptr, writeRaw = nullptr;
  if (!CreatePipe(&readRaw, &writeRaw, &inherit, 0)) return {static_cast<DWORD>(-1), "CreatePipe failed"};
  platform::UniqueKernelHandle read(readRaw), write(writeRaw);
  SetHandleInformation(read.get(), HANDLE_FLAG_INHERIT, 0);
  platform::UniqueFileHandle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                               OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = write.get();
  startup.hStdError = write.get();
  PROCESS_INFORMATION info{};
  // Wine now and then refuses a start outright; one more try after a moment, and both errors
  // told when that fails too.
  DWORD errors[2] = {0, 0};
  bool started = false;
  for (int attempt = 0; attempt < 2 && !started; ++attempt) {
    std::wstring line = CommandLine;
    started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                             Directory.empty() ? nullptr : Directory.c_str(), &startup, &info);
    if (!started) {
      errors[attempt] = GetLastError();
      Sleep(200);
    }
  }
  if (!started)
    return {static_cast<DWORD>(-1), "CreateProcess failed twice (errors " + std::to_string(errors[0]) + " and " +
                                        std::to_string(errors[1]) + ")"};
  if (errors[0]) std::fprintf(stderr, "RunProcess: the first start was refused (error %lu), the second went\n", errors[0]);
  platform::UniqueKernelHandle process(info.hProcess), thread(info.hThread);
  // In a job of its own, so that a child that overruns its deadline is ended together with
  // what it started (cmd.exe's program, a restarted copy).
  platform::UniqueKernelHandle job(CreateJobObjectW(nullptr, nullptr));
  if (job) AssignProcessToJobObject(job.get(), process.get());
  ResumeThread(thread.get());
  write.reset();
  // Read until the child has ended and the pipe is drained. Waiting for the pipe to close
  // instead would hang: Wine's desktop process, started by the first program that needs it,
  // inherits the handles and keeps the write end open.
  ProcessResult result;
  char buffer[4096];
  const ULONGLONG deadline = GetTickCount64() + TimeoutMs;
  for (bool ended = false;;) {
    DWORD available = 0, got = 0;
    if (!PeekNamedPipe(read.get(), nullptr, 0, nullptr, &available, nullptr)) break;
    if (available > 0) {
      if (!ReadFile(read.get(), buffer, sizeof buffer, &got, nullptr) || got == 0) break;
      result.Output.append(buffer, got);
      continue;
    }
    if (ended) break;
    if (GetTickCount64() > deadline) {
      const testing::AssertionResult killed =
          WaitForProcess(process.get(), "the end of " + platform::ToUtf8(CommandLine), 0, job.get());
      ADD_FAILURE() << killed.message();
      result.Output += std::string("\n") + killed.message();
      break;
    }
    ended = WaitForSingleObject(process.get(), 20) == WAIT_OBJECT_0;
  }
  GetExitCodeProcess(process.get(), &result.ExitCode);
  return result;
}

ProcessResult RunCommand(const std::wstring& Command, const std::wstring& Directory) {
  const std::wstring line = L"\"" + platform::GetSystemFolder() + L"\\cmd.exe\" /c \"" + Command + L"\"";
  ProcessResult result = RunProcess(line, Directory);
  // On a loaded machine Wine now and then refuses cmd.exe's start of its program; cmd then
  // says that it does not know it (status 9009) and nothing of it has run, so the command runs
  // once more, and the refusal is told.
  constexpr DWORD kNotRecognised = 9009;
  if (result.ExitCode == kNotRecognised && result.Output.starts_with("Can't recognize")) {
    std::fprintf(stderr, "RunCommand: cmd.exe could not start its program (%s); run once more\n", result.Output.c_str());
    Sleep(200);
    result = RunProcess(line, Directory);
  }
  return result;
}

ProcessResult RunFromCmd(const std::wstring& Program, const std::wstring& Arguments, const std::wstring& Directory) {
  return RunCommand(L"\"" + Program + L"\" " + Arguments, Directory);
}

// Empty lines in the middle are kept: "a\r\n\r\nb" gives "a", "" and "b". A final "\r\n" adds no
// empty line, and empty output gives no lines.
std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t pos; (pos = output.find("\r\n", start)) != std::string::npos; start = pos + 2)
    lines.push_back(output.substr(start, pos - start));
  if (start < output.size()) lines.push_back(output.substr(start));
  return lines;
}

std::wstring UniqueName(const std::wstring& prefix) {
  static std::atomic<int> counter{0};
  // Wine hands out the same process numbers run after run: the start time tells the runs apart,
  // so that what one run could not remove (a link Wine cannot delete) is no later run's.
  static const std::wstring run = [] {
    FILETIME created{}, ignored{};
    GetProcessTimes(GetCurrentProcess(), &created, &ignored, &ignored, &ignored);
    wchar_t text[16];
    // 10000 ticks of 100 ns make a millisecond. The low half yields at most 429496, or 68db8 in
    // hex, so five digits always suffice; 50000000 ticks give 5000, written 01388.
    std::swprintf(text, 16, L"%05lx", (created.dwLowDateTime / 10000) & 0xFFFFF);
    return std::wstring(text);
  }();
  return prefix + L" " + std::to_wstring(GetCurrentProcessId()) + L"." + run + L"-" + std::to_wstring(++counter);
}

TempFolder::TempFolder(const std::wstring& hint) {
  wchar_t temp[MAX_PATH];
  // GetTempPathW follows TMP and TEMP, so a folder made while a PrivateTemp is alive lies inside
  // that one.
  GetTempPathW(MAX_PATH, temp);
  path_ = platform::ExcludeTrailingPathDelimiter(temp) + L"\\" + UniqueName(hint);
  platform::ForceDirectories(path_);
}

TempFolder::~TempFolder() {
  try {
    platform::DeleteDirectoryTree(path_);
  } catch (...) {
  }
}

void WriteTextFile(const std::wstring& path, const std::string& content) {
  platform::ForceDirectories(platform::ExtractFilePath(path));
  // CREATE_ALWAYS replaces the content of an existing file.
  platform::UniqueFileHandle file(CreateFileW(platform::ToLongPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file) WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
}

std::string ReadTextFile(const std::wstring& path) {
  // Full sharing lets a file be read while another process still has it open for writing, if that
  // process allows reading. A file that can't be opened reads as empty.
  platform::UniqueFileHandle file(CreateFileW(platform::ToLongPath(path).c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
  std::string content;
  if (!file) return content;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
  return content;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(platform::ToLongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool KeyExists(HKEY root, const std::wstring& key, REGSAM view) {
  platform::UniqueKey opened;
  // A key that exists but can't be opened for reading counts as missing.
  return RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, opened.put()) == ERROR_SUCCESS;
}

int CountFiles(const std::wstring& folder) { return static_cast<int>(platform::ListFileNames(folder).size()); }

std::wstring KnownFolder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  if (FAILED(SHGetKnownFolderPath(id, 0, nullptr, &path))) return {};
  std::wstring result(path);
  CoTaskMemFree(path);
  return result;
}

std::wstring UnixPath(const std::wstring& Path) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  // Only Wine's kernel32 exports this function, so a null pointer means real Windows.
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) return {};
  char* name = unixName(Path.c_str());
  const std::wstring path = name ? platform::FromUtf8(name) : std::wstring();
  // Wine allocates the name on the process heap and leaves freeing it to the caller.
  HeapFree(GetProcessHeap(), 0, name);
  return path;
}

namespace {

bool IsLink(const std::wstring& Path) {
  const DWORD attributes = GetFileAttributesW(Path.c_str());
  // The invalid value has all bits set and would pass the reparse point test, so it is ruled out
  // first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

bool MakeFolderLink(const std::wstring& Link, const std::wstring& Target) {
  if (!GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"))
    return CreateSymbolicLinkW(Link.c_str(), Target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0;
  const std::wstring link = UnixPath(Link), target = UnixPath(Target);
  if (link.empty() || target.empty()) return false;
  // Wine does not wait for a Unix program it starts, nor pass on its status: wait for the link.
  RunProcess(L"/bin/ln -s \"" + target + L"\" \"" + link + L"\"");
  return PollUntil([&] { return IsLink(Link); }, "the folder link " + platform::ToUtf8(Link));
}

bool RemoveFolderLink(const std::wstring& Link) {
  // An ordinary folder or a missing path is refused here, before anything is deleted.
  if (!IsLink(Link)) return false;
  const std::wstring link = UnixPath(Link);
  // An empty Unix path means Windows, where RemoveDirectoryW removes the link and leaves the
  // target's content alone.
  if (link.empty()) return RemoveDirectoryW(Link.c_str()) != 0;
  RunProcess(L"/bin/rm \"" + link + L"\"");
  return PollUntil([&] { return !Exists(Link); }, "the removal of the folder link " + platform::ToUtf8(Link));
}

// Swaps the folder at Folder for a link to Target, moving the folder to Away, in one step:
// the link is made at Away and the two names are exchanged (renameat2), so that no moment
// passes in which Folder does not exist and the deletion could pass it by as gone. Where the
// file system cannot exchange, the folder is moved and the link made right after. Under Wine
// a rename made through the system would move what a link leads to, not the link.
bool SwapForLink(const std::wstring& Folder, const std::wstring& Away, const std::wstring& Target) {
  const std::wstring folder = UnixPath(Folder), away = UnixPath(Away), target = UnixPath(Target);
  if (folder.empty() || away.empty() || target.empty()) return false;
  const std::wstring exchange =
      L"python3 -c 'import ctypes,sys;l=ctypes.CDLL(None,use_errno=True);"
      L"sys.exit(l.renameat2(-100,sys.argv[1].encode(),-100,sys.argv[2].encode(),2)!=0)' '" +
      folder + L"' '" + away + L"'";
  RunProcess(L"/bin/sh -c \"ln -s '" + target + L"' '" + away + L"' && " + exchange + L" || { rm -f '" + away +
             L"'; mv '" + folder + L"' '" + away + L"' && ln -s '" + target + L"' '" + folder + L"'; }\"");
  return PollUntil(
      [&] { return IsLink(Folder); }, "the swap of " + platform::ToUtf8(Folder) + " for a link");
}

}  // namespace testing_support
