#include "lumo/foundation/Windows.hpp"

#include <shellapi.h>

#include <array>
#include <cstddef>

#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Process.hpp"

namespace lumo {
namespace {

constexpr DWORD kQueryAndRead = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;  // 0x0410
constexpr std::size_t kPathCapacity = 261;
constexpr std::size_t kMaxCommand = 4097;

void ReadModuleDetails(TProcess& record) {
  platform::UniqueKernelHandle process(OpenProcess(kQueryAndRead, FALSE, static_cast<DWORD>(record.PID)));
  if (!process) return;
  // A longer path comes back cut to the capacity and is left out.
  if (std::wstring path = platform::ReadModuleFileName(process.get(), kPathCapacity); path.size() < kPathCapacity)
    record.FileName = std::move(path);
  record.Command = platform::ReadProcessCommandLine(process.get(), kMaxCommand);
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
  if (Process.FileName.empty() || !platform::FileExists(Process.FileName)) return {};
  // The shell may write the icon's source path back into this buffer, up to MAX_PATH
  // characters, so the path goes in a buffer of that size and a longer one gets no icon.
  std::array<wchar_t, MAX_PATH> path{};
  if (Process.FileName.size() >= path.size()) return {};
  Process.FileName.copy(path.data(), Process.FileName.size());
  WORD index = 0;
  return platform::UniqueIcon(ExtractAssociatedIconW(GetModuleHandleW(nullptr), path.data(), &index));
}

void EndProcess(const TProcess& Process) { platform::AskProcessToEnd(static_cast<DWORD>(Process.PID)); }

}  // namespace lumo
