#pragma once
// A folder made for one run alone: a name from a strong random generator that did not exist
// before, writable only by administrators and the system (users may read and run, unless the
// folder is for administrators alone).
#include <windows.h>

#include <string>
#include <vector>

#include "platform/core/Handle.hpp"

namespace app {

// Creates Parent + Prefix + 32 random hexadecimal digits and returns its path.
// Raises EInOutError when no such folder can be made.
std::wstring CreatePrivateFolder(const std::wstring& Parent, const std::wstring& Prefix,
                                 bool AdministratorsOnly = false);

// Opens the file Path so that no other process can delete it: the lock that tells
// RemoveUnusedPrivateFolders that a run still uses its folder. Empty when it cannot be opened.
// The lock lasts as long as the handle, which the caller may keep to the end of the process.
platform::UniqueFileHandle HoldPrivateFile(const std::wstring& Path);

// Removes the folders that CreatePrivateFolder made in Parent with Prefix and that no run uses
// any more: each holds nothing but File, which no process holds, or nothing at all. Passes over
// Own (this run's folder), every other name, links, folders with anything else in them, and
// folders made in the last minute (a run may be about to fill one). Returns the folders removed.
std::vector<std::wstring> RemoveUnusedPrivateFolders(const std::wstring& Parent, const std::wstring& Prefix,
                                                     const std::wstring& File, const std::wstring& Own);

}  // namespace app
