// Accessible objects as a screen reader reaches them through oleacc, on real windows of the
// Fluent and classic controls: the tree with roles, names, states and values; the default
// actions; bounds and hit tests of controls without a window; the events an out-of-context
// hook receives.
#include "platform/ui/Accessible.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lumo/components/CImage.hpp"
#include "lumo/components/CProgress.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Form.hpp"
#include "tests/support/AccessibleWalker.hpp"
#include "tests/support/Waits.hpp"
#include "vela/controls/Button.hpp"
#include "vela/controls/Checkbox.hpp"
#include "vela/controls/Labels.hpp"

namespace {

using testing_support::AccessibleLines;
using testing_support::AccessibleRef;
using testing_support::ClientObject;
using testing_support::FindAccessible;
using testing_support::PumpUntil;
using testing_support::SelfChild;

// A form with one of each control, shown on the screen.
struct Controls {
  platform::TForm Form{nullptr};
  // Plain pointers without ownership: the constructor makes each control with Form as its owner
  // and nothing here deletes them. They are valid as long as Form lives.
  vela::FXButton* Save = nullptr;
  vela::FXButton* Disabled = nullptr;
  vela::FXCheckBox* Box = nullptr;
  vela::FXLabel* Label = nullptr;
  lumo::CProgress* Bar = nullptr;
  lumo::CImage* Logo = nullptr;
  lumo::CImage* Decoration = nullptr;
  // Counted up by Save's click handler, so a test can tell how many times a default action really
  // clicked.
  int Clicks = 0;

  Controls() {
    Form.SetCaption(L"Accessible controls");
    Form.SetBounds(60, 60, 480, 320);
    // It gets no accessible name, unlike Logo. The tests rely on that: an unnamed picture is left
    // out of the tree and of the child numbering.
    Decoration = new lumo::CImage(&Form);
    Decoration->SetParent(&Form);
    Decoration->SetBounds(0, 0, 40, 40);
    Logo = new lumo::CImage(&Form);
    Logo->SetParent(&Form);
    Logo->SetBounds(50, 10, 40, 40);
    Logo->SetAccessibleName(L"Company logo");
    Label = new vela::FXLabel(&Form);
    Label->SetParent(&Form);
    Label->SetCaption(L"Choose what to keep");
    Label->SetBounds(100, 10, 200, 24);
    Box = new vela::FXCheckBox(&Form);
    Box->SetParent(&Form);
    Box->SetText(L"Keep settings");
    Box->SetBounds(10, 60, 200, 30);
    Box->SetChecked(true);
    Bar = new lumo::CProgress(&Form);
    Bar->SetParent(&Form);
    Bar->SetBounds(10, 100, 300, 20);
    // Animations go off before the position is set, so that the value the tests read does not
    // depend on an animation's timing.
    Bar->GetAnimations()->SetAnimations(false);
    Bar->SetPosition(50);
    Save = new vela::FXButton(&Form);
    Save->SetParent(&Form);
    // The ampersand marks the mnemonic: the object's name reads "Save" without it, and its
    // keyboard shortcut reads "Alt+S".
    Save->SetText(L"&Save");
    // The accent kind shows in the tree as the state "default". The Next button of the reading
    // order test, which sets no kind, reads without it.
    Save->SetButtonKind(vela::FXButtonKind::Accent);
    Save->SetBounds(10, 140, 140, 35);
    Save->SetTabStop(true);
    // The handler keeps the address of this object, so a Controls has to stay where it was
    // constructed; a copy's button would count into the original.
    Save->OnClick = [this](platform::TObject*) { ++Clicks; };
    Disabled = new vela::FXButton(&Form);
    Disabled->SetParent(&Form);
    Disabled->SetText(L"Later");
    Disabled->SetBounds(160, 140, 140, 35);
    Disabled->SetEnabled(false);
    Form.Show();
    // Lets the messages that follow the showing run before a test asks for objects or installs a
    // hook.
    testing_support::PumpFor(50);
  }
};

TEST(Accessible, EveryControlReadsAsItsRoleNameStateAndValue) {
  Controls c;
  const AccessibleRef root = ClientObject(c.Form.GetHandle());
  ASSERT_TRUE(root);
  // The indent shows the depth: the form's client object, then its children. The seven lines leave
  // out the unnamed picture; the nameless progress bar stays, and its position of 50 reads as 50%.
  const std::vector<std::wstring> expected = {
      L"client \"Accessible controls\" [focusable focused]",
      L"  graphic \"Company logo\"",
      L"  static text \"Choose what to keep\"",
      L"  check button \"Keep settings\" [focusable checked]",
      L"  progress bar \"\" = 50%",
      L"  push button \"Save\" [focusable default]",
      L"  push button \"Later\" [unavailable]",
  };
  EXPECT_EQ(AccessibleLines(root), expected);

  const AccessibleRef save = FindAccessible(root, ROLE_SYSTEM_PUSHBUTTON, L"Save");
  ASSERT_TRUE(save);
  // The caller owns the returned string, hence the SysFreeString once it has been compared.
  BSTR shortcut = nullptr;
  ASSERT_EQ(save->get_accKeyboardShortcut(SelfChild(), &shortcut), S_OK);
  EXPECT_STREQ(shortcut, L"Alt+S");
  SysFreeString(shortcut);
  EXPECT_EQ(testing_support::DefaultActionOf(save), L"Press");

  // The focus shows in the state and in the parent's answer.
  c.Save->SetFocus();
  EXPECT_TRUE(testing_support::StateOf(save) & STATE_SYSTEM_FOCUSED);
  VARIANT focus;
  VariantInit(&focus);
  ASSERT_EQ(root->get_accFocus(&focus), S_OK);
  ASSERT_EQ(focus.vt, VT_DISPATCH);
  // The returned object is recognised by its focused state, not by comparing pointers, since two
  // objects may stand for the same control.
  EXPECT_EQ(testing_support::StateOf(AccessibleRef(static_cast<IAccessible*>(focus.pdispVal))) & STATE_SYSTEM_FOCUSED,
            static_cast<DWORD>(STATE_SYSTEM_FOCUSED));
}

TEST(Accessible, DefaultActionsToggleTheBoxAndClickTheButton) {
  Controls c;
  const AccessibleRef root = ClientObject(c.Form.GetHandle());
  const AccessibleRef box = FindAccessible(root, ROLE_SYSTEM_CHECKBUTTON, L"Keep settings");
  ASSERT_TRUE(box);
  // The action is named after what it would do next, not after the present state: a checked box
  // offers "Uncheck", and the same object offers "Check" once the box is clear.
  EXPECT_EQ(testing_support::DefaultActionOf(box), L"Uncheck");
  ASSERT_EQ(box->accDoDefaultAction(SelfChild()), S_OK);
  EXPECT_FALSE(c.Box->GetChecked());
  // The object was fetched before the action and is not fetched again: it answers from the
  // control's present state, not from a snapshot.
  EXPECT_FALSE(testing_support::StateOf(box) & STATE_SYSTEM_CHECKED);
  EXPECT_EQ(testing_support::DefaultActionOf(box), L"Check");
  ASSERT_EQ(box->accDoDefaultAction(SelfChild()), S_OK);
  EXPECT_TRUE(c.Box->GetChecked());
  // The third state is allowed before it is set. The two actions above have brought the box back
  // to checked, so the mixed state can come from this step alone.
  c.Box->SetAllowGrayed(true);
  c.Box->SetState(vela::FXCheckBoxState::Grayed);
  EXPECT_TRUE(testing_support::StateOf(box) & STATE_SYSTEM_MIXED);

  const AccessibleRef save = FindAccessible(root, ROLE_SYSTEM_PUSHBUTTON, L"Save");
  ASSERT_EQ(save->accDoDefaultAction(SelfChild()), S_OK);
  // The handler has run by the time the action returns; no messages are pumped in between.
  EXPECT_EQ(c.Clicks, 1);
  // A disabled button has no action to do.
  const AccessibleRef later = FindAccessible(root, ROLE_SYSTEM_PUSHBUTTON, L"Later");
  EXPECT_EQ(later->accDoDefaultAction(SelfChild()), DISP_E_MEMBERNOTFOUND);
}

TEST(Accessible, AnExceptionOfADefaultActionReachesOnExceptionAndTheClientHearsAFailure) {
  Controls c;
  const AccessibleRef save = FindAccessible(ClientObject(c.Form.GetHandle()), ROLE_SYSTEM_PUSHBUTTON, L"Save");
  ASSERT_TRUE(save);
  c.Save->OnClick = [](platform::TObject*) { throw std::runtime_error("click failed"); };
  std::vector<std::string> caught;
  // Application is shared by the whole test program, so its handler is saved here and put back
  // right after the call. The replacement refers to the local list and must not outlive this test.
  const auto failOnException = platform::Application->OnException;
  platform::Application->OnException = [&](platform::TObject*, std::exception_ptr E) {
    // An exception_ptr gives no access to its content, so it is thrown again here to read the
    // message.
    try {
      std::rethrow_exception(E);
    } catch (const std::exception& e) {
      caught.push_back(e.what());
    }
  };
  const HRESULT result = save->accDoDefaultAction(SelfChild());
  platform::Application->OnException = failOnException;
  // The exception stops at the accessible object: the client gets a COM error code, while the list
  // shows that the handler was called exactly once.
  EXPECT_EQ(result, E_FAIL);
  EXPECT_EQ(caught, std::vector<std::string>{"click failed"});
}

TEST(Accessible, ControlsWithoutAWindowHaveScreenBoundsAndAreFoundByHitTests) {
  Controls c;
  const AccessibleRef root = ClientObject(c.Form.GetHandle());
  const AccessibleRef label = FindAccessible(root, ROLE_SYSTEM_STATICTEXT, L"Choose what to keep");
  ASSERT_TRUE(label);
  long x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(label->accLocation(&x, &y, &w, &h, SelfChild()), S_OK);
  // accLocation answers in screen coordinates with a width and height, whereas the label's Left
  // and Top count from the form's client area. Only the corner needs converting.
  const platform::TPoint origin = c.Form.ClientToScreen({c.Label->GetLeft(), c.Label->GetTop()});
  EXPECT_EQ(x, origin.X);
  EXPECT_EQ(y, origin.Y);
  EXPECT_EQ(w, c.Label->GetWidth());
  EXPECT_EQ(h, c.Label->GetHeight());

  // The check box has a window of its own, so the form's hit test has to reach windowed and
  // windowless children alike.
  struct Case {
    platform::TControl* Control;
    LONG Role;
  } cases[] = {{c.Label, ROLE_SYSTEM_STATICTEXT}, {c.Logo, ROLE_SYSTEM_GRAPHIC}, {c.Box, ROLE_SYSTEM_CHECKBUTTON}};
  for (const Case& k : cases) {
    // Five pixels inside the control's top left corner: for the label at (100, 10) that is client
    // point (105, 15), which no other control covers.
    const platform::TPoint p = c.Form.ClientToScreen({k.Control->GetLeft() + 5, k.Control->GetTop() + 5});
    VARIANT hit;
    VariantInit(&hit);
    ASSERT_EQ(root->accHitTest(p.X, p.Y, &hit), S_OK);
    ASSERT_EQ(hit.vt, VT_DISPATCH) << k.Role;
    const AccessibleRef found(static_cast<IAccessible*>(hit.pdispVal));
    VARIANT role;
    VariantInit(&role);
    ASSERT_EQ(found->get_accRole(SelfChild(), &role), S_OK);
    EXPECT_EQ(role.lVal, k.Role);
  }
  // The decoration under the point is no object: the form itself answers.
  const platform::TPoint corner = c.Form.ClientToScreen({c.Decoration->GetLeft() + 5, c.Decoration->GetTop() + 5});
  VARIANT hit;
  VariantInit(&hit);
  ASSERT_EQ(root->accHitTest(corner.X, corner.Y, &hit), S_OK);
  // A plain number instead of an object means a part of the object that was asked, and
  // CHILDID_SELF means that object itself.
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, CHILDID_SELF);
}

// Made in another order than they show: the tree reads rows from top to bottom, each row
// from left to right (a label a little lower than its neighbour is in its row), and a hit
// test finds the windowed control above the label it covers.
TEST(Accessible, ChildrenReadInVisualOrderAndHitTestsFindTheTopmost) {
  platform::TForm form(nullptr);
  form.SetCaption(L"Reading order");
  form.SetBounds(60, 60, 480, 320);
  const auto label = [&](const wchar_t* Caption, int Left, int Top) {
    auto* l = new vela::FXLabel(&form);
    l->SetParent(&form);
    l->SetCaption(Caption);
    // Automatic sizing goes off before the bounds are set, so each label keeps its 120 x 20
    // whatever its caption needs.
    l->SetAutoSize(false);
    l->SetBounds(Left, Top, 120, 20);
    return l;
  };
  auto* next = new vela::FXButton(&form);
  next->SetParent(&form);
  next->SetText(L"&Next");
  next->SetBounds(300, 240, 140, 35);
  // Each label is made before its left neighbour, so the order of creation would read Right,
  // Middle, Left.
  label(L"Right", 200, 14);
  label(L"Middle", 110, 12);
  label(L"Left", 10, 10);
  auto* box = new vela::FXCheckBox(&form);
  box->SetParent(&form);
  box->SetText(L"&Keep settings");
  box->SetBounds(10, 60, 200, 30);
  // It has the same left and top as the Next button, so position alone cannot order the two; the
  // tree is expected to list the button first.
  vela::FXLabel* covered = label(L"Covered", 300, 240);
  form.Show();
  testing_support::PumpFor(50);
  const AccessibleRef root = ClientObject(form.GetHandle());
  const std::vector<std::wstring> expected = {
      L"client \"Reading order\" [focusable focused]",
      L"  static text \"Left\"",
      L"  static text \"Middle\"",
      L"  static text \"Right\"",
      L"  check button \"Keep settings\" [focusable] Alt+K",
      L"  push button \"Next\" [focusable] Alt+N",
      L"  static text \"Covered\"",
  };
  // Unlike AccessibleLines in the first test, these lines end with the keyboard shortcut, such as
  // Alt+K from "&Keep settings".
  EXPECT_EQ(testing_support::ReaderLines(root), expected);

  // Client point (305, 245) lies in both the label (300 to 420 across, 240 to 260 down) and the
  // button, so the role tells which one won.
  const platform::TPoint p = form.ClientToScreen({covered->GetLeft() + 5, covered->GetTop() + 5});
  VARIANT hit;
  VariantInit(&hit);
  ASSERT_EQ(root->accHitTest(p.X, p.Y, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  VARIANT role;
  VariantInit(&role);
  ASSERT_EQ(AccessibleRef(static_cast<IAccessible*>(hit.pdispVal))->get_accRole(SelfChild(), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
}

// Its user amends a control's description without a class of its own: a panel reads as a
// property page named by its heading and described by its text, and its show is heard.
TEST(Accessible, AnAmendedPanelReadsAsANamedPageWithItsText) {
  Controls c;
  auto* page = new vela::FXButton(&c.Form);  // any windowed control will do
  page->SetParent(&c.Form);
  page->SetBounds(320, 10, 140, 35);
  page->SetText(L"Page");
  // The handler overwrites fields of the node that describes the control. The button's caption
  // "Page" and its own role give way, which is why the search below uses the new role and name.
  page->OnAccessibleDescribe = [](platform::TControl*, platform::TAccessibleNode& Node) {
    Node.Role = ROLE_SYSTEM_PROPERTYPAGE;
    Node.Name = L"Step one";
    Node.Description = L"What this step does";
  };
  // The lowest and highest event are the same, so the hook hears this one event. It is installed
  // after the form was shown, so that showing is not in the log.
  testing_support::WinEventLog log(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW);
  ASSERT_TRUE(log.Hooked());
  const AccessibleRef found = FindAccessible(ClientObject(c.Form.GetHandle()), ROLE_SYSTEM_PROPERTYPAGE, L"Step one");
  ASSERT_TRUE(found);
  BSTR text = nullptr;
  ASSERT_EQ(found->get_accDescription(SelfChild(), &text), S_OK);
  EXPECT_STREQ(text, L"What this step does");
  SysFreeString(text);
  // Raises the event by hand; the page's visibility does not change here.
  platform::NotifyAccessible(page, EVENT_OBJECT_SHOW);
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_SHOW, page->GetHandle(), OBJID_CLIENT, CHILDID_SELF, "the page's show"));
  // The four values an event carries are enough to get back to the amended object and read its new
  // role and name.
  EXPECT_EQ(testing_support::EventObjectLine({EVENT_OBJECT_SHOW, page->GetHandle(), OBJID_CLIENT, CHILDID_SELF}),
            L"property page \"Step one\"");
}

TEST(Accessible, AnObjectOfAControlThatIsGoneAnswersNotConnected) {
  // Declared outside the block so that the reference outlives the form and its controls.
  AccessibleRef box;
  {
    Controls c;
    box = FindAccessible(ClientObject(c.Form.GetHandle()), ROLE_SYSTEM_CHECKBUTTON, L"Keep settings");
    ASSERT_TRUE(box);
  }
  VARIANT role;
  VariantInit(&role);
  // The held reference keeps the COM object alive after its control is destroyed. Reading and
  // acting both have to report the lost connection instead of reaching for the control.
  EXPECT_EQ(box->get_accRole(SelfChild(), &role), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(box->accDoDefaultAction(SelfChild()), CO_E_OBJNOTCONNECTED);
}

TEST(Accessible, HooksHearOfTogglesProgressStepsNewTextsAndTheFocus) {
  Controls c;
  // The hook takes a range of event numbers: state and name changes lie between focus and value
  // change, so this one log hears all four kinds awaited below.
  testing_support::WinEventLog log(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE);
  ASSERT_TRUE(log.Hooked());
  c.Box->Toggle();
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_STATECHANGE, c.Box->GetHandle(), OBJID_CLIENT, CHILDID_SELF, "the toggle's state change"));
  c.Bar->SetPosition(75);
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_VALUECHANGE, c.Bar->GetHandle(), OBJID_CLIENT, CHILDID_SELF, "the progress step"));
  // The label is the form's second child (after the named picture; the decoration is none).
  c.Label->SetCaption(L"Choose again");
  // A label has no window to name in the event, so the event carries the form's handle and the
  // label's child number, counted from 1. The windowed controls send their own handle with
  // CHILDID_SELF.
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_NAMECHANGE, c.Form.GetHandle(), OBJID_CLIENT, 2, "the label's new text"));
  c.Save->SetFocus();
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_FOCUS, c.Save->GetHandle(), OBJID_CLIENT, CHILDID_SELF, "the focus"));
}

}  // namespace
