#pragma once
// Environment variables and the command line, split as the platform splits it: blanks
// separate parameters, double quotes group and are dropped, a backslash is an ordinary character.
#include <optional>
#include <string>
#include <vector>

namespace platform {

std::optional<std::wstring> GetEnvVar(const std::wstring& name);

// Parameters of the running program (ParamStr(0) is the program itself).
int ParamCount();
std::wstring ParamStr(int index);
// The split used by ParamStr, for any command line.
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);

}  // namespace platform
