#pragma once
// Helpers of the tests that run the uninstaller from its install folder, as deployment tools
// do: the record's command, the relocated copies and their private folders.
#include <set>
#include <string>
#include <vector>

#include "lumo/foundation/Windows.hpp"
#include "tests/support/SampleInstallation.hpp"

namespace testing_support {

// The record's QuietUninstallString; without a record or without the value it fails the test
// and is empty (a command that runs nothing).
std::wstring QuietUninstallString(const SampleInstallation& app);
// The names of the relocated copies' folders ("uninstall-*") in Folder.
std::set<std::wstring> CopyFoldersIn(const std::wstring& Folder);
// Running relocated copies whose command line names Marker (a path unique to the test).
std::vector<lumo::TProcess> CopiesNaming(const std::wstring& Marker);

// Dates Folder back by an hour, as one that an earlier run left.
void MakeOld(const std::wstring& Folder);

// While alive, the programs that this test starts have a temporary folder of their own, so
// that what their copies leave there is theirs alone, whatever other tests run beside.
class PrivateTemp {
 public:
  PrivateTemp();
  ~PrivateTemp();
  PrivateTemp(const PrivateTemp&) = delete;
  PrivateTemp& operator=(const PrivateTemp&) = delete;
  const std::wstring& Path() const { return folder_.Path(); }
  std::set<std::wstring> CopyFolders() const { return CopyFoldersIn(folder_.Path()); }

 private:
  TempFolder folder_;
  std::wstring temp_, tmp_;
};

}  // namespace testing_support
