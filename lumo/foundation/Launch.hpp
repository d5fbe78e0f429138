#pragma once
// Asks the shell to start a program, optionally elevated and hidden. The result is not examined.
#include <string>

namespace lumo {

// The values of ShellRun's Show and Elevate, for calls that read as what they do:
//   ShellRun(exe, kShowWindow, parameters, kElevated, folder);
constexpr bool kShowWindow = true, kHideWindow = false;
constexpr bool kElevated = true, kNotElevated = false;

void ShellRun(const std::wstring& FileName, bool Show, const std::wstring& Parameters, bool Elevate,
              const std::wstring& Directory);

}  // namespace lumo
