#pragma once
// Step 1: the application's shortcuts. The current user's go as the report says; in the other
// profiles and the common folders, a shortcut of the application's name goes only when it
// points into the install folder.
#include <string>
#include <vector>

#include "app/run/RunState.hpp"
#include "app/steps/ShortcutPlaces.hpp"
#include "lumo/registry/Paths.hpp"

namespace app {

// The path of the application's shortcut in the current user's Folder, or empty when step 1
// passes it over (no such folder, or a name that names no file). The step deletes it only
// when the report says it was created and it exists.
std::wstring ShortcutPath(const AppOptions& Options, lumo::TUserFolder Folder);

// What step 1 would do with one shortcut that exists.
struct TShortcutJudgement {
  std::wstring Path;  // as the system resolves it
  TShortcutFolder Place;
  bool Remove = false;
  std::wstring Target;  // what it points to, for those outside the current user's folders
  std::wstring Why;     // why it stays; empty when it goes
};

// Every shortcut of the application's name in every place, with its judgement, in the order
// in which step 1 meets them.
std::vector<TShortcutJudgement> JudgeShortcuts(const AppOptions& Options);
// "Shortcut kept: "<path>" (<place>) points to ...".
std::wstring KeptShortcutLine(const TShortcutJudgement& Judgement);
// Step 1. A shortcut that cannot be deleted fails the step (EInOutError) after it is logged.
void RemoveShortcuts(const AppOptions& Options);

}  // namespace app
