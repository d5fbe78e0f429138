#include "lumo/foundation/Windows.hpp"

#include <shellapi.h>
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
  const void* block = nullptr;
  unsigned long parent = 0;
  if (!platform::QueryProcessBasics(process, block, parent) || !block) return {};
  const auto readExactly = [process](const void* from, void* to, SIZE_T size) {
    SIZE_T read = 0;
    return ReadProcessMemory(process, from, to, size, &read) && read == size;
  };
  PEB peb{};
  RTL_USER_PROCESS_PARAMETERS parameters{};
  if (!readExactly(block, &peb, sizeof(peb)) || !peb.ProcessParameters ||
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
  for (const platform::TProcessEntry& entry : platform::SnapshotProcesses()) {
    TProcess record;
    record.Module = entry.ExeFile;
    record.PID = static_cast<std::int32_t>(entry.Pid);
    record.ParentPID = static_cast<std::int32_t>(entry.ParentPid);
    record.Threads = static_cast<std::int32_t>(entry.Threads);
    record.Priority = static_cast<std::int32_t>(entry.Priority);
    record.Modules = static_cast<std::int32_t>(entry.ModuleId);
    record.Flags = static_cast<std::int32_t>(entry.Flags);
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
