#include "platform/ui/Accessible.hpp"

#include <algorithm>
#include <iterator>

#include "platform/core/CallbackException.hpp"
#include "platform/ui/WinControl.hpp"

namespace platform {

namespace {

// Children of a description that count: decoration is left out.
void DropHidden(TAccessibleNode& Node) {
  // Hidden nodes go first, with everything below them, so the recursion visits only what stays.
  // Child numbers and paths count the remaining nodes.
  std::erase_if(Node.Children, [](const TAccessibleNode& c) { return c.Hidden; });
  for (TAccessibleNode& c : Node.Children) DropHidden(c);
}

// True also when the focus lies in a window nested deeper inside Control. GetFocus sees only the
// calling thread's windows and gives null when the focus is elsewhere.
bool ContainsFocus(TControl* Control) {
  auto* w = dynamic_cast<TWinControl*>(Control);
  if (!w || !w->HandleAllocated()) return false;
  HWND focus = ::GetFocus();
  return focus && (focus == w->GetHandle() || ::IsChild(w->GetHandle(), focus));
}

// Parts that a control draws normally leave Node.Control null; the cast then yields null and they
// count as having no object of their own.
bool OwnObject(const TAccessibleNode& Node) { return dynamic_cast<TWinControl*>(Node.Control) != nullptr; }

// Empty text becomes a null BSTR, which TextAnswer reports as S_FALSE, "nothing to say", rather
// than as an empty string. The client owns and frees the result.
BSTR ToBstr(const std::wstring& Text) {
  return Text.empty() ? nullptr : ::SysAllocStringLen(Text.data(), static_cast<UINT>(Text.size()));
}

// No exception may leave a method that a client calls through COM: it goes to the
// application's handler, as one from a window procedure does, and the client hears E_FAIL.
template <typename F>
HRESULT Guarded(F&& Body) noexcept {
  try {
    return Body();
  } catch (...) {
    // Must stay inside the catch block: the handler that TApplication installs fetches the
    // exception with std::current_exception().
    HandleCallbackException();
    return E_FAIL;
  }
}

HRESULT TextAnswer(const std::wstring& Text, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = ToBstr(Text);
  return *Out ? S_OK : S_FALSE;
}

// One object per control, or per part of its description (a label, a menu item): the
// control and the path of child indices from its own description down to the part.
class TAccessibleObject final : public IAccessible {
 public:
  TAccessibleObject(std::shared_ptr<TControl*> Life, std::vector<size_t> Path)
      : FLife(std::move(Life)), FPath(std::move(Path)) {}

  // --- IUnknown ---
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Out) override {
    if (!Out) return E_POINTER;
    if (Id == IID_IUnknown || Id == IID_IDispatch || Id == __uuidof(IAccessible)) {
      *Out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *Out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&FRefs)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = ::InterlockedDecrement(&FRefs);
    // The count is returned from the local copy because no member may be read after the delete.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // --- IDispatch: clients use the IAccessible methods themselves ---
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
    if (!Count) return E_POINTER;
    *Count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // --- IAccessible ---
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Out) override {
    return Guarded([&]() -> HRESULT {
      if (!Out) return E_POINTER;
      *Out = nullptr;
      TControl* control = *FLife;
      if (!control) return CO_E_OBJNOTCONNECTED;
      if (!FPath.empty()) {
        *Out = new TAccessibleObject(FLife, {FPath.begin(), FPath.end() - 1});
        return S_OK;
      }
      if (TWinControl* parent = control->GetParent()) {
        *Out = parent->AccessibleObject();
        return S_OK;
      }
      auto* w = dynamic_cast<TWinControl*>(control);
      if (!w || !w->HandleAllocated()) return S_FALSE;
      return ::CreateStdAccessibleObject(w->GetHandle(), OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(Out));
    });
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* Out) override {
    return Guarded([&]() -> HRESULT {
      if (!Out) return E_POINTER;
      TAccessibleNode node;
      if (!Resolve(node)) return CO_E_OBJNOTCONNECTED;
      *Out = static_cast<LONG>(node.Children.size());
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Out) override {
    return Guarded([&]() -> HRESULT {
      if (!Out) return E_POINTER;
      *Out = nullptr;
      TAccessibleNode node;
      if (!Resolve(node)) return CO_E_OBJNOTCONNECTED;
      if (Child.vt != VT_I4 || Child.lVal < 1 || static_cast<size_t>(Child.lVal) > node.Children.size())
        return E_INVALIDARG;
      *Out = ChildObject(node, static_cast<size_t>(Child.lVal - 1));
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Out) override {
    return Answer(Child, [&](const TAccessibleNode& n) { return TextAnswer(n.Name, Out); });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Out) override {
    return Answer(Child, [&](const TAccessibleNode& n) { return TextAnswer(n.Value, Out); });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Out) override {
    return Answer(Child, [&](const TAccessibleNode& n) { return TextAnswer(n.Description, Out); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Out) override {
    return Answer(Child, [&](const TAccessibleNode& n) {
      if (!Out) return E_POINTER;
      Out->vt = VT_I4;
      Out->lVal = n.Role;
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* Out) override {
    return Answer(Child, [&](const TAccessibleNode& n) {
      if (!Out) return E_POINTER;
      Out->vt = VT_I4;
      Out->lVal = static_cast<LONG>(n.State);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Out) override {
    return Answer(Child, [&](const TAccessibleNode&) { return TextAnswer(L"", Out); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT, LONG* Topic) override {
    if (File) *File = nullptr;
    if (Topic) *Topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Out) override {
    return Answer(Child, [&](const TAccessibleNode& n) { return TextAnswer(n.KeyboardShortcut, Out); });
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Out) override {
    return Guarded([&]() -> HRESULT {
      if (!Out) return E_POINTER;
      Out->vt = VT_EMPTY;
      TAccessibleNode node;
      if (!Resolve(node)) return CO_E_OBJNOTCONNECTED;
      if (node.State & STATE_SYSTEM_FOCUSED) {
        Out->vt = VT_I4;
        Out->lVal = CHILDID_SELF;
        return S_OK;
      }
      for (size_t i = 0; i < node.Children.size(); ++i)
        if ((node.Children[i].State & STATE_SYSTEM_FOCUSED) ||
            (OwnObject(node.Children[i]) && ContainsFocus(node.Children[i].Control))) {
          Out->vt = VT_DISPATCH;
          Out->pdispVal = ChildObject(node, i);
          return S_OK;
        }
      return S_FALSE;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Out) override {
    if (!Out) return E_POINTER;
    Out->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Out) override {
    return Answer(Child, [&](const TAccessibleNode& n) { return TextAnswer(n.DefaultAction, Out); });
  }
  HRESULT STDMETHODCALLTYPE accSelect(long Flags, VARIANT Child) override {
    return Answer(Child, [&](const TAccessibleNode& n) {
      auto* w = dynamic_cast<TWinControl*>(n.Control);
      if (!(Flags & SELFLAG_TAKEFOCUS) || !w || !w->CanFocus()) return S_FALSE;
      w->SetFocus();
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* Left, long* Top, long* Width, long* Height, VARIANT Child) override {
    return Answer(Child, [&](const TAccessibleNode& n) {
      if (!Left || !Top || !Width || !Height) return E_POINTER;
      *Left = n.Bounds.Left;
      *Top = n.Bounds.Top;
      *Width = n.Bounds.Width();
      *Height = n.Bounds.Height();
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* Out) override {
    if (Out) Out->vt = VT_EMPTY;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long X, long Y, VARIANT* Out) override {
    return Guarded([&]() -> HRESULT {
      if (!Out) return E_POINTER;
      Out->vt = VT_EMPTY;
      TAccessibleNode node;
      if (!Resolve(node)) return CO_E_OBJNOTCONNECTED;
      const TPoint p{X, Y};
      if (!PtInRect(node.Bounds, p)) return S_FALSE;
      // The topmost child under the point.
      const TAccessibleNode* top = nullptr;
      size_t topIndex = 0;
      for (size_t i = 0; i < node.Children.size(); ++i) {
        const TAccessibleNode& c = node.Children[i];
        if (!(c.State & STATE_SYSTEM_INVISIBLE) && PtInRect(c.Bounds, p) && (!top || c.Stacking >= top->Stacking)) {
          top = &c;
          topIndex = i;
        }
      }
      if (top) {
        Out->vt = VT_DISPATCH;
        Out->pdispVal = ChildObject(node, topIndex);
        return S_OK;
      }
      Out->vt = VT_I4;
      Out->lVal = CHILDID_SELF;
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override {
    std::function<void()> action;
    const HRESULT found = Answer(Child, [&](const TAccessibleNode& n) {
      if (!n.Action || (n.State & STATE_SYSTEM_UNAVAILABLE)) return DISP_E_MEMBERNOTFOUND;
      action = n.Action;
      return S_OK;
    });
    if (found != S_OK) return found;
    // The action may free the control (a Close button): nothing of it is touched afterwards.
    return Guarded([&] {
      action();
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // Private, so the object can be neither placed on the stack nor deleted from outside; Release is
  // the way it ends.
  ~TAccessibleObject() = default;

  // This object's description; false once its control is gone or the part no longer exists.
  bool Resolve(TAccessibleNode& Out) const {
    TControl* control = *FLife;
    if (!control) return false;
    TAccessibleNode node = DescribeAccessibleTree(control);
    for (size_t index : FPath) {
      if (index >= node.Children.size()) return false;
      // The child is moved out first because it lives inside node.Children; assigning it to node
      // directly would overwrite its own container while it is being read.
      TAccessibleNode child = std::move(node.Children[index]);
      node = std::move(child);
    }
    Out = std::move(node);
    return true;
  }

  // The result carries a reference that passes to the caller. A windowed child answers with its
  // own object; other children get a new object that shares FLife and has a path one index longer.
  // Index must be below the child count, which both the range check and the loops of the callers
  // ensure.
  IDispatch* ChildObject(const TAccessibleNode& Node, size_t Index) const {
    const TAccessibleNode& child = Node.Children[Index];
    if (OwnObject(child)) return static_cast<TWinControl*>(child.Control)->AccessibleObject();
    std::vector<size_t> path = FPath;
    path.push_back(Index);
    return new TAccessibleObject(FLife, std::move(path));
  }

  // Runs Ask on this object's description (CHILDID_SELF) or on one child's.
  template <typename F>
  HRESULT Answer(const VARIANT& Child, F Ask) const {
    return Guarded([&]() -> HRESULT {
      // Only integer child numbers are accepted; a VARIANT of another type is refused before the
      // tree is built.
      if (Child.vt != VT_I4) return E_INVALIDARG;
      TAccessibleNode node;
      if (!Resolve(node)) return CO_E_OBJNOTCONNECTED;
      if (Child.lVal == CHILDID_SELF) return Ask(node);
      if (Child.lVal < 1 || static_cast<size_t>(Child.lVal) > node.Children.size()) return E_INVALIDARG;
      const TAccessibleNode& child = node.Children[static_cast<size_t>(Child.lVal - 1)];
      // A link holds just the place of a windowed child, so its name, role and state must come
      // from a description of that control itself.
      if (!OwnObject(child)) return Ask(child);
      return Ask(DescribeAccessibleTree(child.Control));
    });
  }

  // Starts at 1: whoever calls new owns that first reference and needs no AddRef.
  LONG FRefs = 1;
  // A shared cell holding the control's address. The objects made for a control and its parts
  // share it, so clearing it once disconnects them together.
  std::shared_ptr<TControl*> FLife;
  // Empty for the control itself.
  std::vector<size_t> FPath;
};

}  // namespace

TAccessibleAnchor::~TAccessibleAnchor() {
  // Cleared before the release, since clients may keep the object alive beyond this point. FLife
  // is null when no object was ever asked for.
  if (FLife) *FLife = nullptr;
  if (FObject) FObject->Release();
}

IAccessible* TAccessibleAnchor::Object(TControl* Owner) {
  // Made on the first request and then kept, so Owner matters in that first call only. The anchor
  // keeps the creation reference, and the AddRef below is the caller's.
  if (!FObject) {
    FLife = std::make_shared<TControl*>(Owner);
    FObject = new TAccessibleObject(FLife, {});
  }
  FObject->AddRef();
  return FObject;
}

namespace {

// What the control says of itself, with what its user added (a name, an amendment).
void DescribeOwn(TControl* Control, TAccessibleNode& Node) {
  Control->DescribeAccessible(Node);
  if (!Control->GetAccessibleName().empty()) Node.Name = Control->GetAccessibleName();
  if (Control->OnAccessibleDescribe) Control->OnAccessibleDescribe(Control, Node);
}

// Reading order: rows from top to bottom, each row from left to right. A child whose middle
// lies within the height of the first child of a row reads in that row.
void SortInReadingOrder(std::vector<TAccessibleNode>& Children) {
  std::stable_sort(Children.begin(), Children.end(),
                   [](const TAccessibleNode& a, const TAccessibleNode& b) { return a.Bounds.Top < b.Bounds.Top; });
  for (auto row = Children.begin(); row != Children.end();) {
    const int bottom = row->Bounds.Bottom;
    auto end = std::next(row);
    while (end != Children.end() && (end->Bounds.Top + end->Bounds.Bottom) / 2 < bottom) ++end;
    std::stable_sort(row, end,
                     [](const TAccessibleNode& a, const TAccessibleNode& b) { return a.Bounds.Left < b.Bounds.Left; });
    row = end;
  }
}

}  // namespace

TAccessibleNode DescribeAccessibleTree(TControl* Control) {
  TAccessibleNode node;
  node.Control = Control;
  const TPoint origin = Control->GetParent() ? Control->GetParent()->ClientToScreen({Control->GetLeft(), Control->GetTop()})
                                             : Control->ClientToScreen({0, 0});
  node.Bounds = Bounds(origin.X, origin.Y, Control->GetWidth(), Control->GetHeight());
  if (auto* form = dynamic_cast<TWinControl*>(Control); form && !Control->GetParent() && form->HandleAllocated()) {
    RECT r;
    ::GetClientRect(form->GetHandle(), &r);
    node.Bounds = Bounds(origin.X, origin.Y, r.right, r.bottom);
  }
  if (!Control->IsShowing()) node.State |= STATE_SYSTEM_INVISIBLE;
  for (const TControl* c = Control; c; c = c->GetParent())
    if (!c->GetEnabled()) node.State |= STATE_SYSTEM_UNAVAILABLE;
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    if (w->GetTabStop() && w->CanFocus()) node.State |= STATE_SYSTEM_FOCUSABLE;
    // A control that holds the focus can take it, also one outside the Tab order.
    if (w->Focused()) node.State |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE;
  }
  DescribeOwn(Control, node);
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    std::vector<TAccessibleNode> controls;
    // Windowed controls lie above the ones drawn on the parent's surface.
    constexpr int kWindowedStacking = 1 << 20;
    for (int i = 0; i < w->GetControlCount(); ++i) {
      TControl* child = w->GetControl(i);
      if (!child->GetVisible()) continue;
      if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
        // Its own object answers for it; the parent needs its place only, and whether it
        // is there for a reader at all.
        TAccessibleNode own;
        DescribeOwn(windowed, own);
        if (own.Hidden) continue;
        TAccessibleNode link;
        link.Control = windowed;
        link.Stacking = kWindowedStacking + i;
        const TPoint p = w->ClientToScreen({child->GetLeft(), child->GetTop()});
        link.Bounds = Bounds(p.X, p.Y, child->GetWidth(), child->GetHeight());
        controls.push_back(std::move(link));
      } else {
        TAccessibleNode described = DescribeAccessibleTree(child);
        if (described.Hidden) continue;
        described.Stacking = i;
        controls.push_back(std::move(described));
      }
    }
    SortInReadingOrder(controls);
    for (TAccessibleNode& c : controls) node.Children.push_back(std::move(c));
  }
  DropHidden(node);
  return node;
}

LRESULT AccessibleObjectResult(TControl* Control, WPARAM WParam, LPARAM LParam) {
  // OBJID_CLIENT is negative. Cutting LParam to 32 bits makes the comparison hold whether the
  // value was sign- or zero-extended on 64-bit Windows.
  if (static_cast<LONG>(LParam) != OBJID_CLIENT) return 0;
  IAccessible* object = Control->AccessibleObject();
  const LRESULT result = ::LresultFromObject(__uuidof(IAccessible), WParam, object);
  // LresultFromObject keeps its own reference for the client, so the one received from
  // AccessibleObject is given back here.
  object->Release();
  return result;
}

void NotifyAccessible(TControl* Control, DWORD Event) {
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    if (w->HandleAllocated()) ::NotifyWinEvent(Event, w->GetHandle(), OBJID_CLIENT, CHILDID_SELF);
    return;
  }
  TWinControl* parent = Control->GetParent();
  if (!parent || !parent->HandleAllocated()) return;
  // Finding its child number describes the parent's whole tree, at every text change: only
  // when a hook may hear the event.
  if (!::IsWinEventHookInstalled(Event)) return;
  // Its child number in the parent's object.
  const TAccessibleNode tree = DescribeAccessibleTree(parent);
  // Index i is reported as child i + 1, the numbering get_accChild expects: the third child is 3.
  // A control that is invisible or hidden from readers is not found, and no event is sent.
  for (size_t i = 0; i < tree.Children.size(); ++i)
    if (tree.Children[i].Control == Control)
      ::NotifyWinEvent(Event, parent->GetHandle(), OBJID_CLIENT, static_cast<LONG>(i + 1));
}

}  // namespace platform
