#pragma once
// Shell execution with a verb ("open", "runas", ...).
#include <string>

namespace platform {

// Returns true when the shell accepted the request.
bool ShellExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                  const std::wstring& directory, int showCommand);
// Starts the program through the shell with a verb and waits for it to end; ExitCode gets its
// status. False when the shell did not start it (for "runas": the user refused).
bool ShellExecuteAndWait(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                         const std::wstring& directory, int showCommand, unsigned long& ExitCode);

}  // namespace platform
