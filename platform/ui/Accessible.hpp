#pragma once
// What screen readers read of a control. Each control describes itself in a small record
// (role, name, value, states, default action, screen bounds, the parts it draws itself);
// one IAccessible object per control, handed out from WM_GETOBJECT, answers every question
// from a fresh description. Controls without a window of their own and the parts a control
// draws (menu items) are children of their windowed parent's object.
#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.hpp"

namespace platform {

class TControl;

struct TAccessibleNode {
  LONG Role = ROLE_SYSTEM_CLIENT;
  std::wstring Name;
  // What the object says beyond its name (a page's body text).
  std::wstring Description;
  std::wstring Value;
  std::wstring DefaultAction;
  std::wstring KeyboardShortcut;
  DWORD State = 0;
  TRect Bounds;  // screen coordinates
  // Only decoration: left out of the parent's children.
  bool Hidden = false;
  // What DoDefaultAction does; none when empty.
  std::function<void()> Action;
  // The control this node describes; a windowed child stands for that control's own object.
  TControl* Control = nullptr;
  // Stacking among its siblings, higher above: children are listed in reading order, and a
  // hit test takes the topmost.
  int Stacking = 0;
  std::vector<TAccessibleNode> Children;
};

// A control's hold on its object: the object lives as long as its clients keep it, and
// answers "not connected" once the control is gone.
class TAccessibleAnchor {
 public:
  TAccessibleAnchor() = default;
  ~TAccessibleAnchor();
  TAccessibleAnchor(const TAccessibleAnchor&) = delete;
  TAccessibleAnchor& operator=(const TAccessibleAnchor&) = delete;
  // The control's object, with a reference for the caller.
  IAccessible* Object(TControl* Owner);

 private:
  std::shared_ptr<TControl*> FLife;
  IAccessible* FObject = nullptr;
};

// The whole description of a control: the states every control has, its own description
// and, for a windowed control, its visible children in reading order (rows top to bottom,
// each row left to right).
TAccessibleNode DescribeAccessibleTree(TControl* Control);
// The answer to WM_GETOBJECT: the control's object for OBJID_CLIENT, else 0 (the system's).
LRESULT AccessibleObjectResult(TControl* Control, WPARAM WParam, LPARAM LParam);
// Tells listening assistive technology that Control changed (EVENT_OBJECT_NAMECHANGE, ...);
// a control without a window is a child of its parent's object.
void NotifyAccessible(TControl* Control, DWORD Event);

}  // namespace platform
