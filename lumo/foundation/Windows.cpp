#include "lumo/foundation/Windows.hpp"

#include <shellapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/system/Process.hpp"
#include "platform/system/Shell.hpp"
#include "platform/system/SystemInfo.hpp"

namespace lumo {
namespace {

constexpr DWORD kQueryAndRead = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;  // 0x0410
constexpr std::size_t kPathCapacity = 261;
constexpr std::size_t kMaxCommand = 4097;

// The command line from the process's own parameter block, read with the memory-read right
// the process was opened with. Works for processes of this program's bitness; empty otherwise.
std::wstring ReadCommandLine(HANDLE process) {
  using QueryFn = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
  static const auto query = reinterpret_cast<QueryFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  if (!query) return {};
  PROCESS_BASIC_INFORMATION basic{};
  if (query(process, ProcessBasicInformation, &basic, sizeof(basic), nullptr) < 0 || !basic.PebBaseAddress) return {};
  const auto readExactly = [process](const void* from, void* to, SIZE_T size) {
    SIZE_T read = 0;
    return ReadProcessMemory(process, from, to, size, &read) && read == size;
  };
  PEB peb{};
  RTL_USER_PROCESS_PARAMETERS parameters{};
  if (!readExactly(basic.PebBaseAddress, &peb, sizeof(peb)) || !peb.ProcessParameters ||
      !readExactly(peb.ProcessParameters, &parameters, sizeof(parameters)) || !parameters.CommandLine.Buffer)
    return {};
  std::wstring text(std::min<std::size_t>(parameters.CommandLine.Length / sizeof(wchar_t), kMaxCommand), L'\0');
  if (!readExactly(parameters.CommandLine.Buffer, text.data(), text.size() * sizeof(wchar_t))) return {};
  return text;
}

void ReadModuleDetails(TProcess& record) {
  platform::UniqueKernelHandle process(OpenProcess(kQueryAndRead, FALSE, static_cast<DWORD>(record.PID)));
  if (!process) return;
  // A longer path comes back cut to the capacity and is left out.
  if (std::wstring path = platform::ReadModuleFileName(process.get(), kPathCapacity); path.size() < kPathCapacity)
    record.FileName = std::move(path);
  record.Command = ReadCommandLine(process.get());
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::vector<TProcess> GetProcessList() {
  std::vector<TProcess> list;
  platform::UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return list;
  PROCESSENTRY32W entry{};
  // The system checks the size against its own structure: 556 bytes in a 32-bit build,
  // 568 in a 64-bit one.
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    TProcess record;
    entry.szExeFile[MAX_PATH - 1] = L'\0';
    record.Module = entry.szExeFile;
    record.PID = static_cast<std::int32_t>(entry.th32ProcessID);
    record.ParentPID = static_cast<std::int32_t>(entry.th32ParentProcessID);
    record.Threads = static_cast<std::int32_t>(entry.cntThreads);
    record.Priority = static_cast<std::int32_t>(entry.pcPriClassBase);
    record.Modules = static_cast<std::int32_t>(entry.th32ModuleID);
    record.Flags = static_cast<std::int32_t>(entry.dwFlags);
    ReadModuleDetails(record);
    list.push_back(std::move(record));
  }
  return list;
}

platform::UniqueIcon GetProcessIcon(const TProcess& Process) {
  if (Process.FileName.empty() || !FileExists(Process.FileName)) return {};
  // The shell may write the icon's source path back into this buffer, up to MAX_PATH
  // characters, so the path goes in a buffer of that size and a longer one gets no icon.
  std::array<wchar_t, MAX_PATH> path{};
  if (Process.FileName.size() >= path.size()) return {};
  Process.FileName.copy(path.data(), Process.FileName.size());
  WORD index = 0;
  return platform::UniqueIcon(ExtractAssociatedIconW(GetModuleHandleW(nullptr), path.data(), &index));
}

void EndProcess(const TProcess& Process) {
  // taskkill by full path from the system folder, never through the search path.
  const std::wstring system = platform::GetSystemFolder();
  if (system.empty()) return;
  const std::wstring parameters = L"/PID \"" + std::to_wstring(static_cast<DWORD>(Process.PID)) + L"\"";
  platform::ShellExecuteVerb(L"open", system + L"\\taskkill.exe", parameters, L"", SW_HIDE);
}

}  // namespace lumo
