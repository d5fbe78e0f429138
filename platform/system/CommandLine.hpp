#pragma once
// The command line split as the platform splits it: blanks (every character up to the space)
// separate parameters, double quotes group and are dropped, a backslash is an ordinary character.
#include <string>
#include <vector>

namespace platform {

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);

}  // namespace platform
