#pragma once
// The accessible objects of a window as a screen reader walks them through oleacc: from the
// window's client object down, each object's role, name, states and value, one line each.
// Works on windows of this process and of another one alike.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// A reference to an accessible object, let go when it goes.
class AccessibleRef {
 public:
  AccessibleRef() = default;
  explicit AccessibleRef(IAccessible* Object) : FObject(Object) {}  // takes the reference
  AccessibleRef(const AccessibleRef& Other);
  AccessibleRef& operator=(AccessibleRef Other);
  ~AccessibleRef();
  IAccessible* operator->() const { return FObject; }
  IAccessible* Get() const { return FObject; }
  explicit operator bool() const { return FObject != nullptr; }

 private:
  IAccessible* FObject = nullptr;
};

// The client object of Window, as AccessibleObjectFromWindow gives it.
AccessibleRef ClientObject(HWND Window);

struct AccessibleEntry {
  int Depth = 0;
  LONG Role = 0;
  std::wstring Name, Value, Description, KeyboardShortcut;
  DWORD State = 0;
  AccessibleRef Object;
  // "  push button "Uninstall" [focusable default]": two spaces a level; the value after
  // "=", the states that matter to a reader (focus, checks, unavailable, default, pressed,
  // selected).
  std::wstring Line() const;
  // The line with what else a reader says: the keyboard shortcut and, after ": ", the
  // description ("  push button "Uninstall" [focusable default] Alt+U").
  std::wstring ReaderLine() const;
};

// Root and everything under it, depth first in child order; invisible objects and what lies
// under them are left out, as a screen reader leaves them.
std::vector<AccessibleEntry> WalkAccessible(const AccessibleRef& Root);
// The lines of a walk, for comparing with a table.
std::vector<std::wstring> AccessibleLines(const AccessibleRef& Root);
// The reader lines of a walk, for comparing with a table.
std::vector<std::wstring> ReaderLines(const AccessibleRef& Root);
// The first object of the walk with Role and Name; empty when none.
AccessibleRef FindAccessible(const AccessibleRef& Root, LONG Role, const std::wstring& Name);
// The object itself, as the child argument of the IAccessible calls.
VARIANT SelfChild();
// The CHILDID_SELF answers of one object.
DWORD StateOf(const AccessibleRef& Object);
std::wstring DefaultActionOf(const AccessibleRef& Object);

// One win event as a hook received it.
struct ReceivedEvent {
  DWORD Event;
  HWND Window;
  LONG Object, Child;
};

// The object an event names ("property page "Welcome""), as a reader would ask for it
// after the event; empty when it cannot be reached.
std::wstring EventObjectLine(const ReceivedEvent& Event);

// Win events from First to Last, as an out-of-context hook of this thread receives them
// (while its messages run), from every process.
class WinEventLog {
 public:
  WinEventLog(DWORD First, DWORD Last);
  ~WinEventLog();
  WinEventLog(const WinEventLog&) = delete;
  WinEventLog& operator=(const WinEventLog&) = delete;
  bool Hooked() const { return FHook != nullptr; }
  // Whether the event came for that object, now.
  bool Seen(DWORD Event, HWND Window, LONG Object, LONG Child) const;
  // Every event so far, in the order they came.
  std::vector<ReceivedEvent> Events() const;
  // Runs messages until it has come; fails naming What.
  testing::AssertionResult WaitFor(DWORD Event, HWND Window, LONG Object, LONG Child, const std::string& What) const;

 private:
  HWINEVENTHOOK FHook = nullptr;
};

}  // namespace testing_support
