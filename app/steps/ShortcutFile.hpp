#pragma once
// One shortcut file outside the current user's own folders, opened once without following a
// link: what it points to is read through that handle, and it is deleted through it, so the
// file judged is the file deleted.
#include <string>

#include "platform/core/Handle.hpp"

namespace app {

class TShortcutFile {
 public:
  // Opens Path (a full path to a ".lnk"). A file that is not there leaves Exists() false.
  explicit TShortcutFile(const std::wstring& Path);

  bool Exists() const { return FExists; }
  // Why the shortcut cannot be judged (a link, a folder, unreadable); empty when it can.
  const std::wstring& Problem() const { return FProblem; }
  // The target it stores, read through IShellLinkW without resolving, placeholders expanded;
  // empty when it names no file.
  const std::wstring& Target() const { return FTarget; }
  // Deletes the file through the handle (a read-only one too). False on failure, with
  // GetLastError() telling why.
  bool Delete();

 private:
  void ReadTarget();

  std::wstring FPath;
  platform::UniqueFileHandle FFile;
  bool FExists = false;
  std::wstring FProblem;
  std::wstring FTarget;
};

}  // namespace app
