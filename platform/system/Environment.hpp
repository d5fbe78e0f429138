#pragma once
// Environment variables and the parameters of the running program.
#include <optional>
#include <string>

#include "platform/system/CommandLine.hpp"

namespace platform {

std::optional<std::wstring> GetEnvVar(const std::wstring& name);

// Parameters of the running program (ParamStr(0) is the program itself).
int ParamCount();
std::wstring ParamStr(int index);

}  // namespace platform
