#pragma once
// Helpers of the system tests: the build's programs, child processes with captured output,
// private folders and quick looks at the file system and the registry.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "tests/support/Waits.hpp"

namespace testing_support {

// A program of the build (all programs are built into one folder).
std::wstring BinPath(const std::wstring& name);
// The build's uninstaller.exe (SampleInstallation::Uninstaller is an installation's copy).
std::wstring BuiltUninstaller();
// The switch that names the install report Report: -r "<Report>".
std::wstring ReportSwitch(const std::wstring& Report);
// A file of tests/fixtures. The build gives the folder; under Wine a Unix path is reached
// through drive Z:.
std::wstring FixturePath(const std::wstring& name);

struct ProcessResult {
  DWORD ExitCode = 0;
  std::string Output;  // standard output and standard error, as written
};
// Runs CommandLine (the whole line, program first) in Directory and waits for it to end; when
// it has not ended after TimeoutMs, kills it with what it started and fails the test.
ProcessResult RunProcess(const std::wstring& CommandLine, const std::wstring& Directory = L"",
                         DWORD TimeoutMs = 90000);
// Runs Command through "cmd /c" in Directory, as deployment tools run an uninstall record's command.
ProcessResult RunCommand(const std::wstring& Command, const std::wstring& Directory = L"");
// Runs Program with Arguments through "cmd.exe /c", as a user at a prompt would.
ProcessResult RunFromCmd(const std::wstring& Program, const std::wstring& Arguments,
                         const std::wstring& Directory = L"");
// Output split at line ends ("\r\n"); a last line without its end counts too.
std::vector<std::string> Lines(const std::string& output);

// A new empty folder under the temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::wstring& hint = L"test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::wstring& Path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

// A name unique to this test process and call ("<prefix> <pid>.<start>-<n>").
std::wstring UniqueName(const std::wstring& prefix);

void WriteTextFile(const std::wstring& path, const std::string& content);
std::string ReadTextFile(const std::wstring& path);
bool Exists(const std::wstring& path);
// The files directly inside folder (0 when it cannot be listed).
int CountFiles(const std::wstring& folder);
bool KeyExists(HKEY root, const std::wstring& key, REGSAM view = KEY_WOW64_64KEY);
std::wstring KnownFolder(const KNOWNFOLDERID& id);
// Makes Link a symbolic link to the folder Target. Under Wine it is a Unix link made with ln,
// which the prefix shows as a reparse point; on Windows a directory symbolic link.
bool MakeFolderLink(const std::wstring& Link, const std::wstring& Target);
// Removes the folder link Link itself (Wine cannot: it removes the Unix link with rm).
bool RemoveFolderLink(const std::wstring& Link);
// Under Wine: the Unix path of a path of the prefix; empty elsewhere.
std::wstring UnixPath(const std::wstring& Path);
// Swaps the folder at Folder for a link to Target, moving the folder to Away, in one step where
// the file system can; waits until the link shows.
bool SwapForLink(const std::wstring& Folder, const std::wstring& Away, const std::wstring& Target);

}  // namespace testing_support
