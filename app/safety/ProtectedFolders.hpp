#pragma once
// The folders that no report may make the uninstaller remove, read from this system, and how
// it names a folder before it judges it: the targets of the report, and the folder that an
// uninstall record claims.
#include <string>
#include <vector>

#include "app/run/RunState.hpp"

namespace app {

// The path made full, each existing component spelt as the file system names it (so that a
// short 8.3 name reads as the folder it names), without the long-path prefix. Empty for a
// path that is neither on a drive nor on a share.
std::wstring ResolvePath(const std::wstring& Path);
// What Path names as the system sees it through an open handle, links followed: the volume's
// drive letter and each component as the file system names it, so that another drive letter,
// a share or a short name for the same folder reads the same. Empty when it cannot be opened
// or named.
std::wstring FinalPath(const std::wstring& Path);
// Refuses a report whose folders must never be removed (shows the error). The folders of
// Options are then resolved (ResolvePath): the paths checked are the paths that the steps delete.
// The targets that exist are JudgedWhole: compared with every protected folder.
bool CheckUninstallTargets(AppOptions& Options, std::vector<std::wstring>& JudgedWhole);
// True when Path, a target that CheckUninstallTargets passed, may be removed now: a target that
// was not there then (not in JudgedWhole) was not compared with the folders that the registry
// names, so one that has come to be since is judged again here, whole.
bool StillSafeToRemove(const std::vector<std::wstring>& JudgedWhole, const std::wstring& Path);

}  // namespace app
