// TWinControl: keys, focus and the Tab order.
#include "platform/ui/WinControl.hpp"

#include <algorithm>

#include "platform/ui/Form.hpp"
#include "platform/ui/HintWindow.hpp"

namespace platform {

namespace {
// Keyboard cues (focus lines, accelerator underlines) stay hidden until the keyboard is used
// in the window, as the system has it: navigation keys show focus lines, Alt shows both.
void ShowKeyboardCues(HWND Window, WORD Key) {
  WORD flags = 0;
  if (Key == VK_TAB || (Key >= VK_LEFT && Key <= VK_DOWN)) flags = UISF_HIDEFOCUS;
  else if (Key == VK_MENU) flags = UISF_HIDEFOCUS | UISF_HIDEACCEL;
  if (!flags || !Window) return;
  HWND root = ::GetAncestor(Window, GA_ROOT);
  if (static_cast<WORD>(::SendMessageW(root, WM_QUERYUISTATE, 0, 0)) & flags)
    ::SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, flags), 0);
}

// The window whose Enter went to the default button: the character the key makes next is
// not its input any more (a check box would toggle on it).
HWND g_returnTakenFrom = nullptr;
}  // namespace

bool TWinControl::KeyboardCuesShown(WORD Cue) {
  if (!FHandle) return false;
  HWND root = ::GetAncestor(FHandle.get(), GA_ROOT);
  return !(static_cast<WORD>(::SendMessageW(root, WM_QUERYUISTATE, 0, 0)) & Cue);
}

// The window's keyboard cue state, kept here the way the system's default handling does
// (Wine's keeps none): a change goes up to the top-level window, which updates itself and
// passes the update down to every child window.
void TWinControl::UIStateMessage(TMessage& Message) {
  const WORD action = LOWORD(Message.WParam);
  const WORD flags = HIWORD(Message.WParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
  switch (Message.Msg) {
    case WM_QUERYUISTATE:
      Message.Result = FUIState;
      return;
    case WM_CHANGEUISTATE:
      if (HWND parent = ::GetParent(FHandle.get()); parent && (::GetWindowLongW(FHandle.get(), GWL_STYLE) & WS_CHILD))
        ::SendMessageW(parent, WM_CHANGEUISTATE, Message.WParam, Message.LParam);
      else
        ::SendMessageW(FHandle.get(), WM_UPDATEUISTATE, Message.WParam, Message.LParam);
      return;
    default: {  // WM_UPDATEUISTATE
      if (action == UIS_SET) FUIState |= flags;
      else if (action == UIS_CLEAR) FUIState &= static_cast<WORD>(~flags);
      for (HWND child = ::GetWindow(FHandle.get(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_UPDATEUISTATE, Message.WParam, Message.LParam);
      return;
    }
  }
}

// Keys: Tab moves the focus and Enter presses the default button (unless the control takes
// them), letters reach the mnemonics of the whole window, everything else goes to the key
// events and then to the system.
void TWinControl::KeyMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      CancelHintFor(nullptr);
      WORD key = static_cast<WORD>(Message.WParam);
      ShowKeyboardCues(FHandle.get(), key);
      TShiftState shift = KeysToShiftState(0);
      if (::GetKeyState(VK_SHIFT) < 0) shift.Include(TShiftStateFlag::ssShift);
      if (::GetKeyState(VK_CONTROL) < 0) shift.Include(TShiftStateFlag::ssCtrl);
      if (key == VK_TAB && !WantsKey(key) && !shift.Contains(TShiftStateFlag::ssCtrl)) {
        TWinControl* root = GetParentForm();
        if (!root) root = this;
        root->SelectNext(this, !shift.Contains(TShiftStateFlag::ssShift), true);
        return;
      }
      g_returnTakenFrom = nullptr;
      KeyDown(key, shift);
      // Enter presses the window's default button, unless the control takes it itself (a
      // button presses itself). The press may free this control: nothing of it is used after.
      if (key == VK_RETURN && Message.Msg == WM_KEYDOWN && !WantsKey(key) && !shift.Contains(TShiftStateFlag::ssCtrl)) {
        HWND window = FHandle.get();
        if (DialogRoot()->DialogKey(key)) {
          g_returnTakenFrom = window;
          return;
        }
      }
      if (key) DefaultHandler(Message);
      return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      WORD key = static_cast<WORD>(Message.WParam);
      KeyUp(key, KeysToShiftState(0));
      if (key) DefaultHandler(Message);
      return;
    }
    case WM_CHAR: {
      wchar_t key = static_cast<wchar_t>(Message.WParam);
      if (key == L'\t' && !WantsKey(VK_TAB)) return;
      if (key == L'\r' && g_returnTakenFrom == FHandle.get()) {
        g_returnTakenFrom = nullptr;
        return;
      }
      KeyPress(key);
      // A plain letter is a mnemonic only where the focused control does not type it.
      if (key > L' ' && !WantsChars() && DialogRoot()->DialogChar(key)) return;
      if (key) DefaultHandler(Message);
      return;
    }
    case WM_SYSCHAR:
      // Alt+letter: handled, it must not reach the system (which would beep).
      if (DialogRoot()->DialogChar(static_cast<wchar_t>(Message.WParam))) return;
      return DefaultHandler(Message);
    default:
      return DefaultHandler(Message);
  }
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(wchar_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

bool TWinControl::WantsKey(WORD) const { return false; }

bool TWinControl::WantsChars() const { return false; }

bool TWinControl::DialogChar(wchar_t Key) {
  // Children in their order (back to front); the first that acts on the key wins.
  for (TControl* c : FControls)
    if (c->GetVisible() && c->GetEnabled() && c->DialogChar(Key)) return true;
  return false;
}

bool TWinControl::DialogKey(WORD Key) {
  for (TControl* c : FControls)
    if (c->GetVisible() && c->GetEnabled() && c->DialogKey(Key)) return true;
  return false;
}

TWinControl* TWinControl::DialogRoot() {
  // Mnemonics belong to the whole window, also across forms parented inside it.
  TWinControl* root = this;
  while (root->GetParent()) root = root->GetParent();
  return root;
}

int TWinControl::GetTabOrder() const {
  if (!GetParent()) return -1;
  const auto list = GetParent()->GetTabOrderList();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!GetParent()) {
    FTabOrderValue = Value;
    return;
  }
  // Tab order is a position among the windowed siblings; the others move up or down by one.
  auto list = GetParent()->GetTabOrderList();
  list.erase(std::find(list.begin(), list.end(), this));
  Value = std::clamp(Value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + Value, this);
  for (size_t i = 0; i < list.size(); ++i) list[i]->FTabOrderValue = static_cast<int>(i);
}

std::vector<TWinControl*> TWinControl::GetTabOrderList() const {
  std::vector<TWinControl*> list;
  for (TControl* c : FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) list.push_back(w);
  // Controls without an order of their own come after the ordered ones, in creation order.
  std::stable_sort(list.begin(), list.end(), [](TWinControl* a, TWinControl* b) {
    const unsigned x = static_cast<unsigned>(a->FTabOrderValue), y = static_cast<unsigned>(b->FTabOrderValue);
    return x < y;
  });
  return list;
}

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->GetParent())
    if (!c->GetVisible() || !c->GetEnabled()) return false;
  return true;
}

bool TWinControl::Focused() const { return FHandle && ::GetFocus() == FHandle.get(); }

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm()) form->SetActiveControlQuiet(this);
  ::SetFocus(GetHandle());
}

void TWinControl::RegainFocus() {
  if (!FHandle || ::GetFocus() || ::GetActiveWindow() != ::GetAncestor(FHandle.get(), GA_ROOT) || !CanFocus()) return;
  if (TCustomForm* form = GetParentForm(); form && form->GetActiveControl() == this) ::SetFocus(FHandle.get());
}

TWinControl* TWinControl::FindNextControl(TWinControl* Current, bool GoForward, bool CheckTabStop, bool CheckParent) const {
  std::vector<TWinControl*> flat;
  std::function<void(const TWinControl*)> collect = [&](const TWinControl* parent) {
    for (TWinControl* w : parent->GetTabOrderList()) {
      flat.push_back(w);
      collect(w);
    }
  };
  collect(this);
  if (flat.empty()) return nullptr;
  const int n = static_cast<int>(flat.size());
  auto it = std::find(flat.begin(), flat.end(), Current);
  int start = it == flat.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - flat.begin());
  for (int step = 1; step <= n; ++step) {
    TWinControl* c = flat[((start + (GoForward ? step : -step)) % n + n) % n];
    if (c == Current) break;
    if ((!CheckTabStop || c->FTabStop) && (!CheckParent || c->GetParent() == this) && c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* Current, bool GoForward, bool CheckTabStop) {
  if (TWinControl* next = FindNextControl(Current, GoForward, CheckTabStop, false)) next->SetFocus();
}

}  // namespace platform
