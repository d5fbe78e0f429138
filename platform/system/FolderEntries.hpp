#pragma once
// One entry deleted in a folder that has been checked through its handle: the folder is opened
// without following a link and must stand where its name says, and the entry is opened
// relative to that handle and must stand inside it. A folder swapped for a link, or an entry
// swapped for a link, is left alone: what lies behind the link is never touched.
#include <string>

#include "platform/core/Handle.hpp"

namespace platform {

// Opens the folder Path (a full path) for listing and, when WithDelete, for its own deletion.
// Empty, with GetLastError() set, when it cannot be opened; empty with ERROR_CANT_ACCESS_FILE
// when it is a link, or when what the handle names is not Path.
UniqueFileHandle OpenCheckedFolder(const std::wstring& Path, bool WithDelete);

// Deletes the file Name directly inside the folder open as Folder (from OpenCheckedFolder),
// read-only or not. Returns 0, or the system's error code: ERROR_FILE_NOT_FOUND when it is not
// there, ERROR_CANT_ACCESS_FILE when the entry opened lies elsewhere than Folder (a link that
// the system followed).
unsigned long DeleteFileInFolder(void* Folder, const std::wstring& Name);

// Removes Folder (from OpenCheckedFolder with WithDelete) when it is empty. Returns 0 or the
// system's error code (ERROR_DIR_NOT_EMPTY when it holds anything).
unsigned long RemoveOpenFolder(void* Folder);

}  // namespace platform
