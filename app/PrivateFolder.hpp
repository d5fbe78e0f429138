#pragma once
// A folder made for one run alone: a name from a strong random generator that did not exist
// before, writable only by administrators and the system (users may read and run, unless the
// folder is for administrators alone).
#include <string>

namespace app {

// Creates Parent + Prefix + 32 random hexadecimal digits and returns its path.
// Raises EInOutError when no such folder can be made.
std::wstring CreatePrivateFolder(const std::wstring& Parent, const std::wstring& Prefix,
                                 bool AdministratorsOnly = false);

}  // namespace app
