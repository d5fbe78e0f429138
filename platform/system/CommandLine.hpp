#pragma once
// The command line split as the platform splits it: blanks (every character up to the space)
// separate parameters, double quotes group and are dropped, a backslash is an ordinary character;
// and parameters joined so that the split gives them back.
#include <string>
#include <vector>

namespace platform {

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);
// The parameters joined by one space; those that are empty or hold a blank in double quotes,
// so that SplitCommandLine gives the same parameters.
std::wstring JoinCommandLine(const std::vector<std::wstring>& parameters);

}  // namespace platform
