#pragma once
// Where an installer may have put the application's shortcuts: the Start-menu programs folder
// and the desktop of the user running the uninstall, of every other local profile, and the
// common (all users) ones.
#include <string>
#include <vector>

namespace app {

enum class TShortcutScope { CurrentUser, OtherProfile, Common };

struct TShortcutFolder {
  std::wstring Folder;   // full path, as the system resolves it
  bool StartMenu = false;  // the Start-menu programs folder; else a desktop
  TShortcutScope Scope = TShortcutScope::CurrentUser;
  std::wstring Profile;  // the profile folder of an OtherProfile place
};

// The folders of the other profiles and the common ones, each once, none of them one of
// OwnFolders (the current user's, which step 1 has read from the user's shell folders). A
// folder whose path is not literal or not full is left out.
std::vector<TShortcutFolder> OtherShortcutFolders(const std::vector<std::wstring>& OwnFolders);
// "the Start menu of the profile C:\Users\x", "the common desktop", ...
std::wstring Described(const TShortcutFolder& Place);

}  // namespace app
