#include "platform/system/Process.hpp"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>

#include "platform/core/Handle.hpp"

namespace platform {

namespace {

// The parent as the system records it for this process: one call, where a snapshot of every
// process costs milliseconds.
unsigned long ParentFromProcessInformation() {
  struct BasicInformation {
    LONG ExitStatus;
    void* PebBaseAddress;
    ULONG_PTR AffinityMask;
    LONG BasePriority;
    ULONG_PTR UniqueProcessId;
    ULONG_PTR InheritedFromUniqueProcessId;
  };
  using Query = LONG(NTAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  BasicInformation info{};
  if (!query || query(GetCurrentProcess(), 0, &info, sizeof info, nullptr) < 0) return 0;
  return static_cast<unsigned long>(info.InheritedFromUniqueProcessId);
}

unsigned long ParentFromSnapshot() {
  UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
    if (entry.th32ProcessID == self) return entry.th32ParentProcessID;
  return 0;
}

}  // namespace

unsigned long GetParentProcessId() {
  // A process's parent never changes: ask once.
  static const unsigned long parent = [] {
    const unsigned long recorded = ParentFromProcessInformation();
    return recorded ? recorded : ParentFromSnapshot();
  }();
  return parent;
}

std::wstring GetProcessImagePath(unsigned long Pid) {
  UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, Pid));
  if (!process) return {};
  std::wstring path = ReadModuleFileName(process.get(), 4096);
  if (const auto nul = path.find(L'\0'); nul != std::wstring::npos) path.resize(nul);
  return path;
}

std::wstring ReadModuleFileName(void* Process, std::size_t Capacity) {
  std::wstring path(Capacity, L'\0');
  path.resize(GetModuleFileNameExW(static_cast<HANDLE>(Process), nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

std::vector<TProcessImage> ListProcessImages() {
  std::vector<TProcessImage> processes;
  UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    TProcessImage process{entry.th32ProcessID, entry.th32ParentProcessID, {}};
    if (UniqueKernelHandle handle{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID)}) {
      std::wstring path(32768, L'\0');
      DWORD size = static_cast<DWORD>(path.size());
      if (QueryFullProcessImageNameW(handle.get(), 0, path.data(), &size)) process.Image.assign(path.data(), size);
    }
    processes.push_back(std::move(process));
  }
  return processes;
}

std::vector<unsigned long> AncestryOf(unsigned long Pid, const std::vector<TProcessImage>& Processes) {
  std::vector<unsigned long> chain{Pid};
  // A parent identifier may since have been given to a newer process: the chain stops at
  // the first one it has met already.
  for (bool found = true; found;) {
    found = false;
    for (const TProcessImage& process : Processes)
      if (process.Pid == chain.back() && process.ParentPid != 0) {
        if (std::find(chain.begin(), chain.end(), process.ParentPid) != chain.end()) break;
        chain.push_back(process.ParentPid);
        found = true;
        break;
      }
  }
  return chain;
}

bool WaitForProcessEnd(unsigned long Pid, unsigned long TimeoutMs) {
  if (UniqueKernelHandle process{OpenProcess(SYNCHRONIZE, FALSE, Pid)})
    return WaitForSingleObject(process.get(), TimeoutMs) == WAIT_OBJECT_0;
  // No such process any more: ended. Refused is not ended: a process of another account (an
  // elevated one, say) may still run, and the limited query right may be granted where the
  // right to wait is not.
  if (GetLastError() == ERROR_INVALID_PARAMETER) return true;
  UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, Pid));
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
  const ULONGLONG deadline = GetTickCount64() + TimeoutMs;
  for (;;) {
    DWORD code = 0;
    if (!GetExitCodeProcess(process.get(), &code)) return false;
    if (code != STILL_ACTIVE) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(50);
  }
}

}  // namespace platform
