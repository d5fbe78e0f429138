#pragma once
// Asks the shell to start a program, optionally elevated and hidden. The result is not examined.
#include <string>

namespace lumo {

void ShellRun(const std::wstring& FileName, bool Show, const std::wstring& Parameters, bool Elevate,
              const std::wstring& Directory);

}  // namespace lumo
