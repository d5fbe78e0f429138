#include "platform/system/Process.hpp"

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>

#include "platform/core/Handle.hpp"
#include "platform/system/Shell.hpp"
#include "platform/system/SystemInfo.hpp"

namespace platform {

namespace {

unsigned long ParentFromSnapshot() {
  const DWORD self = GetCurrentProcessId();
  for (const TProcessEntry& entry : SnapshotProcesses())
    if (entry.Pid == self) return entry.ParentPid;
  return 0;
}

}  // namespace

std::vector<TProcessEntry> SnapshotProcesses() {
  std::vector<TProcessEntry> entries;
  UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return entries;
  PROCESSENTRY32W entry{};
  // The system checks the size against its own structure: 556 bytes in a 32-bit build, 568
  // in a 64-bit one.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    entry.szExeFile[MAX_PATH - 1] = L'\0';
    entries.push_back({entry.th32ProcessID, entry.th32ParentProcessID, entry.szExeFile, static_cast<long>(entry.cntThreads),
                       entry.pcPriClassBase, entry.th32ModuleID, entry.dwFlags});
  }
  return entries;
}

bool QueryProcessBasics(void* Process, const void*& EnvironmentBlock, unsigned long& ParentPid) {
  struct BasicInformation {
    LONG ExitStatus;
    void* PebBaseAddress;
    ULONG_PTR AffinityMask;
    LONG BasePriority;
    ULONG_PTR UniqueProcessId;
    ULONG_PTR InheritedFromUniqueProcessId;
  };
  using Query = LONG(NTAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  static const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  BasicInformation info{};
  if (!query || query(static_cast<HANDLE>(Process), 0, &info, sizeof info, nullptr) < 0) return false;
  EnvironmentBlock = info.PebBaseAddress;
  ParentPid = static_cast<unsigned long>(info.InheritedFromUniqueProcessId);
  return true;
}

std::wstring ReadProcessCommandLine(void* Process, std::size_t MaxLength) {
  const HANDLE process = static_cast<HANDLE>(Process);
  const void* block = nullptr;
  unsigned long parent = 0;
  if (!QueryProcessBasics(process, block, parent) || !block) return {};
  const auto readExactly = [process](const void* from, void* to, SIZE_T size) {
    SIZE_T read = 0;
    return ReadProcessMemory(process, from, to, size, &read) && read == size;
  };
  PEB peb{};
  RTL_USER_PROCESS_PARAMETERS parameters{};
  if (!readExactly(block, &peb, sizeof(peb)) || !peb.ProcessParameters ||
      !readExactly(peb.ProcessParameters, &parameters, sizeof(parameters)) || !parameters.CommandLine.Buffer)
    return {};
  std::wstring text(std::min<std::size_t>(parameters.CommandLine.Length / sizeof(wchar_t), MaxLength), L'\0');
  if (!readExactly(parameters.CommandLine.Buffer, text.data(), text.size() * sizeof(wchar_t))) return {};
  return text;
}

unsigned long GetParentProcessId() {
  // A process's parent never changes: ask once. The system's own record is one call, where a
  // snapshot of every process costs milliseconds.
  static const unsigned long parent = [] {
    const void* block = nullptr;
    unsigned long recorded = 0;
    return QueryProcessBasics(GetCurrentProcess(), block, recorded) && recorded ? recorded : ParentFromSnapshot();
  }();
  return parent;
}

std::wstring GetProcessImagePath(unsigned long Pid) {
  UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, Pid));
  if (!process) return {};
  std::wstring path = ReadModuleFileName(process.get(), 4096);
  // The reported length may run past the text, so the path is cut at its first null.
  if (const auto nul = path.find(L'\0'); nul != std::wstring::npos) path.resize(nul);
  return path;
}

std::wstring ReadModuleFileName(void* Process, std::size_t Capacity) {
  std::wstring path(Capacity, L'\0');
  // A failed call returns 0, which makes the resize leave an empty text.
  path.resize(GetModuleFileNameExW(static_cast<HANDLE>(Process), nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

std::vector<TProcessImage> ListProcessImages() {
  std::vector<TProcessImage> processes;
  for (const TProcessEntry& entry : SnapshotProcesses()) {
    TProcessImage process{entry.Pid, entry.ParentPid, {}};
    if (UniqueKernelHandle handle{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.Pid)}) {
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

void AskProcessToEnd(unsigned long Pid) {
  // By full path from the system folder, never through the search path.
  const std::wstring system = GetSystemFolder();
  if (system.empty()) return;
  ShellExecuteVerb(L"open", system + L"\\taskkill.exe", L"/PID \"" + std::to_wstring(Pid) + L"\"", L"", SW_HIDE);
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
