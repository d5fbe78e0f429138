#pragma once
// Running processes: a snapshot of all of them, the icon of a process's executable and the
// polite request to end one, as the library names them over the platform's process service.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Icon.hpp"

namespace lumo {

struct TProcess {
  std::wstring Module;    // executable name as the snapshot reports it, no folder
  std::wstring FileName;  // full path of the main module; empty when the process cannot be opened
  std::wstring Command;   // command line; empty when it cannot be read
  std::int32_t PID = 0;
  std::int32_t ParentPID = 0;
  std::int32_t Modules = 0;  // the snapshot's module-identifier field, always 0 nowadays
  std::int32_t Threads = 0;
  std::int32_t Priority = 0;
  std::int32_t Flags = 0;  // the snapshot's flags field, always 0 nowadays
};

// One record per running process, in the order of the system's snapshot; empty when no
// snapshot can be taken.
std::vector<TProcess> GetProcessList();

// The icon the shell associates with the process's executable; empty when no file exists at
// FileName.
platform::UniqueIcon GetProcessIcon(const TProcess& Process);

// Asks the process to close, as if its windows were closed (no force); does not wait and
// reports nothing: list the processes again to find out.
void EndProcess(const TProcess& Process);

}  // namespace lumo
