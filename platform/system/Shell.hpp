#pragma once
// Shell execution with a verb ("open", "runas", ...).
#include <string>

namespace platform {

// Returns true when the shell accepted the request.
bool ShellExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                  const std::wstring& directory, int showCommand);

}  // namespace platform
