/*
 * Turns a window's tree of accessible objects into text lines and records win events, so that
 * tests can compare both with what they expect. A walk starts from a reference such as
 * ClientObject returns and fills one entry per visible object it reaches, parents before children;
 * the line functions and the search by role and name work on those finished entries. Received
 * events gather in one list shared by the whole file. A WinEventLog empties that list when it is
 * made and when it goes, so two logs alive at once would disturb each other.
 */
#include "tests/support/AccessibleWalker.hpp"

#include <utility>

#include "tests/support/Waits.hpp"

namespace testing_support {

namespace {

// Takes ownership of Text: it is copied by its stored length, so embedded nulls survive, and then
// freed. A null BSTR gives an empty string.
std::wstring TakeBstr(BSTR Text) {
  std::wstring s = Text ? std::wstring(Text, ::SysStringLen(Text)) : L"";
  ::SysFreeString(Text);
  return s;
}

// A role outside the list keeps its number, so an entry whose role could not be read, and stayed
// 0, shows as "role 0".
std::wstring RoleName(LONG Role) {
  switch (Role) {
    case ROLE_SYSTEM_CLIENT: return L"client";
    case ROLE_SYSTEM_DIALOG: return L"dialog";
    case ROLE_SYSTEM_PANE: return L"pane";
    case ROLE_SYSTEM_PUSHBUTTON: return L"push button";
    case ROLE_SYSTEM_CHECKBUTTON: return L"check button";
    case ROLE_SYSTEM_STATICTEXT: return L"static text";
    case ROLE_SYSTEM_PROGRESSBAR: return L"progress bar";
    case ROLE_SYSTEM_GRAPHIC: return L"graphic";
    case ROLE_SYSTEM_MENUPOPUP: return L"menu popup";
    case ROLE_SYSTEM_MENUITEM: return L"menu item";
    case ROLE_SYSTEM_SEPARATOR: return L"separator";
    case ROLE_SYSTEM_LINK: return L"link";
    case ROLE_SYSTEM_BUTTONMENU: return L"menu button";
    case ROLE_SYSTEM_WINDOW: return L"window";
    case ROLE_SYSTEM_TITLEBAR: return L"title bar";
    case ROLE_SYSTEM_PROPERTYPAGE: return L"property page";
    case ROLE_SYSTEM_ALERT: return L"alert";
    default: return L"role " + std::to_wstring(Role);
  }
}

// The table's order, not the bits' order, fixes the order of the names: focusable and default
// together always give "focusable default". Tests compare whole lines, so reordering the table
// changes their expected text. Bits not listed are dropped.
std::wstring StateNames(DWORD State) {
  static const std::pair<DWORD, const wchar_t*> names[] = {
      {STATE_SYSTEM_FOCUSABLE, L"focusable"}, {STATE_SYSTEM_FOCUSED, L"focused"},
      {STATE_SYSTEM_CHECKED, L"checked"},     {STATE_SYSTEM_MIXED, L"mixed"},
      {STATE_SYSTEM_UNAVAILABLE, L"unavailable"}, {STATE_SYSTEM_DEFAULT, L"default"},
      {STATE_SYSTEM_PRESSED, L"pressed"},     {STATE_SYSTEM_HASPOPUP, L"has popup"},
      {STATE_SYSTEM_SELECTED, L"selected"},
  };
  std::wstring s;
  for (const auto& [flag, name] : names)
    if (State & flag) s += (s.empty() ? L"" : L" ") + std::wstring(name);
  return s;
}

// Appends Object and then its children to Out, recursing one level deeper for each child. A
// property that cannot be read leaves its field at the default and does not end the walk.
void Walk(const AccessibleRef& Object, int Depth, std::vector<AccessibleEntry>& Out) {
  AccessibleEntry e;
  e.Depth = Depth;
  e.Object = Object;
  VARIANT self = SelfChild();
  VARIANT role;
  ::VariantInit(&role);
  if (SUCCEEDED(Object->get_accRole(self, &role)) && role.vt == VT_I4) e.Role = role.lVal;
  VARIANT state;
  ::VariantInit(&state);
  if (SUCCEEDED(Object->get_accState(self, &state)) && state.vt == VT_I4) e.State = static_cast<DWORD>(state.lVal);
  // Returning before the push and before the child loop drops the whole subtree. An object whose
  // state could not be read has State 0 and so counts as visible.
  if (e.State & STATE_SYSTEM_INVISIBLE) return;
  BSTR text = nullptr;
  if (SUCCEEDED(Object->get_accName(self, &text))) e.Name = TakeBstr(text);
  text = nullptr;
  if (SUCCEEDED(Object->get_accValue(self, &text))) e.Value = TakeBstr(text);
  text = nullptr;
  if (SUCCEEDED(Object->get_accDescription(self, &text))) e.Description = TakeBstr(text);
  text = nullptr;
  if (SUCCEEDED(Object->get_accKeyboardShortcut(self, &text))) e.KeyboardShortcut = TakeBstr(text);
  Out.push_back(e);
  LONG count = 0;
  if (FAILED(Object->get_accChildCount(&count))) return;
  // Child ids start at 1, because 0 is CHILDID_SELF, the object itself.
  for (LONG i = 1; i <= count; ++i) {
    VARIANT child;
    ::VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = i;
    IDispatch* dispatch = nullptr;
    // S_FALSE is a success code that comes without an object, so the test is for S_OK exactly.
    // Such a child gets no entry.
    if (Object->get_accChild(child, &dispatch) != S_OK || !dispatch) continue;
    IAccessible* accessible = nullptr;
    const HRESULT hr = dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&accessible));
    // QueryInterface has added a reference of its own on success, so the dispatch reference is
    // dropped whether or not it worked.
    dispatch->Release();
    // The AccessibleRef takes over the reference from QueryInterface; the copy kept in the entry
    // holds another one, which outlasts this call.
    if (SUCCEEDED(hr)) Walk(AccessibleRef(accessible), Depth + 1, Out);
  }
}

}  // namespace

VARIANT SelfChild() {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

AccessibleRef::AccessibleRef(const AccessibleRef& Other) : FObject(Other.FObject) {
  if (FObject) FObject->AddRef();
}

// Other is already a counted copy, so after the swap its destructor releases the object held
// before. Assigning a reference to itself leaves the count as it was.
AccessibleRef& AccessibleRef::operator=(AccessibleRef Other) {
  std::swap(FObject, Other.FObject);
  return *this;
}

AccessibleRef::~AccessibleRef() {
  if (FObject) FObject->Release();
}

namespace {
// Objects of another process arrive through COM: this thread joins it for good (a test
// program's thread that has joined already is left as it is).
void JoinCom() {
  static thread_local const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  (void)com;
}
}  // namespace

AccessibleRef ClientObject(HWND Window) {
  // COM must be initialised on this thread before an object of another process can be marshalled
  // to it.
  JoinCom();
  IAccessible* object = nullptr;
  if (FAILED(::AccessibleObjectFromWindow(Window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
    return {};
  return AccessibleRef(object);
}

std::wstring AccessibleEntry::Line() const {
  // Depth 2 gives four spaces, followed by the role and the quoted name. The quotes stay when the
  // name is empty, while the value and the states appear only when there are any.
  std::wstring line(static_cast<size_t>(2 * Depth), L' ');
  line += RoleName(Role) + L" \"" + Name + L"\"";
  if (!Value.empty()) line += L" = " + Value;
  if (const std::wstring states = StateNames(State); !states.empty()) line += L" [" + states + L"]";
  return line;
}

std::wstring AccessibleEntry::ReaderLine() const {
  std::wstring line = Line();
  if (!KeyboardShortcut.empty()) line += L" " + KeyboardShortcut;
  if (!Description.empty()) line += L": " + Description;
  return line;
}

std::vector<AccessibleEntry> WalkAccessible(const AccessibleRef& Root) {
  std::vector<AccessibleEntry> out;
  if (Root) Walk(Root, 0, out);
  return out;
}

std::vector<std::wstring> AccessibleLines(const AccessibleRef& Root) {
  std::vector<std::wstring> lines;
  for (const AccessibleEntry& e : WalkAccessible(Root)) lines.push_back(e.Line());
  return lines;
}

std::vector<std::wstring> ReaderLines(const AccessibleRef& Root) {
  std::vector<std::wstring> lines;
  for (const AccessibleEntry& e : WalkAccessible(Root)) lines.push_back(e.ReaderLine());
  return lines;
}

// The whole tree is walked before the search begins, and Root itself can match. The returned copy
// holds its own reference, so it stays valid after the entries are destroyed.
AccessibleRef FindAccessible(const AccessibleRef& Root, LONG Role, const std::wstring& Name) {
  for (const AccessibleEntry& e : WalkAccessible(Root))
    if (e.Role == Role && e.Name == Name) return e.Object;
  return {};
}

// Gives 0 when the state cannot be read, which a caller cannot tell from an object with no state
// bits set.
DWORD StateOf(const AccessibleRef& Object) {
  VARIANT state;
  ::VariantInit(&state);
  if (FAILED(Object->get_accState(SelfChild(), &state)) || state.vt != VT_I4) return 0;
  return static_cast<DWORD>(state.lVal);
}

std::wstring DefaultActionOf(const AccessibleRef& Object) {
  BSTR text = nullptr;
  if (FAILED(Object->get_accDefaultAction(SelfChild(), &text))) return L"";
  return TakeBstr(text);
}

namespace {
// Needs no lock as long as one thread uses the logs: an out-of-context hook calls back on the
// thread that set it, while that thread runs its messages.
std::vector<ReceivedEvent> g_events;

void CALLBACK EventReceived(HWINEVENTHOOK, DWORD Event, HWND Window, LONG Object, LONG Child, DWORD, DWORD) {
  g_events.push_back({Event, Window, Object, Child});
}
}  // namespace

WinEventLog::WinEventLog(DWORD First, DWORD Last) {
  // Emptied before the hook is set, so that events left from an earlier log cannot satisfy a wait
  // on this one.
  g_events.clear();
  FHook = ::SetWinEventHook(First, Last, nullptr, &EventReceived, 0, 0, WINEVENT_OUTOFCONTEXT);
}

WinEventLog::~WinEventLog() {
  // Unhooked before the list is emptied, so nothing more is added for this log.
  if (FHook) ::UnhookWinEvent(FHook);
  g_events.clear();
}

std::vector<ReceivedEvent> WinEventLog::Events() const { return g_events; }

std::wstring EventObjectLine(const ReceivedEvent& Event) {
  JoinCom();
  IAccessible* object = nullptr;
  VARIANT child;
  ::VariantInit(&child);
  if (FAILED(::AccessibleObjectFromEvent(Event.Window, static_cast<DWORD>(Event.Object), static_cast<DWORD>(Event.Child),
                                         &object, &child)) ||
      !object)
    return L"";
  const AccessibleRef ref(object);
  VARIANT role;
  ::VariantInit(&role);
  BSTR name = nullptr;
  // The child that came back with the object is passed on, since the event may concern a simple
  // element that only its parent can describe. The name is asked for last, so no string is held on
  // the failing paths before it.
  if (FAILED(ref->get_accRole(child, &role)) || role.vt != VT_I4 || FAILED(ref->get_accName(child, &name))) return L"";
  return RoleName(role.lVal) + L" \"" + TakeBstr(name) + L"\"";
}

bool WinEventLog::Seen(DWORD Event, HWND Window, LONG Object, LONG Child) const {
  for (const ReceivedEvent& e : g_events)
    if (e.Event == Event && e.Window == Window && e.Object == Object && e.Child == Child) return true;
  return false;
}

// Searches everything logged since construction, so an event that came before this call also
// counts.
testing::AssertionResult WinEventLog::WaitFor(DWORD Event, HWND Window, LONG Object, LONG Child,
                                              const std::string& What) const {
  return PumpUntil([&] { return Seen(Event, Window, Object, Child); }, What);
}

}  // namespace testing_support
