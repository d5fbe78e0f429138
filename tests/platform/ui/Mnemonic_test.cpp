// Keyboard mnemonics: the "&" letter of a label gives the focus to its FocusControl, a
// control's own accelerator reaches that control, plain letters count only where the focused
// control does not type them. Keys go through the system's input queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Accelerator.hpp"
#include "platform/ui/Application.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/CustomControl.hpp"
#include "platform/ui/Form.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Panel.hpp"
#include "platform/streaming/Streaming.hpp"
#include "tests/support/Waits.hpp"

namespace platform {
namespace {

// Accelerator letters are first checked as plain functions of a caption, then through a form with
// labels, fields and a button-like control. Keys are injected into the system's queue, so focus,
// key messages and the search for a matching control run as they would for a user. Since that
// input arrives later, the handlers record the last released key and the test pumps messages until
// it turns up. The final test covers the link from a label to its focus control, from reading to
// deletion.
TEST(Accelerator, TheLetterAfterTheFirstLoneAmpersand) {
  // A doubled ampersand is a literal one and is skipped as a pair, so "A&&B&c" gives c. An
  // ampersand at the very end has no letter after it and gives 0.
  struct Case {
    const wchar_t* Caption;
    wchar_t Accel;
  } cases[] = {{L"&Name", L'N'}, {L"Na&me", L'm'},  {L"&&Name", 0},    {L"A&&B&c", L'c'},
               {L"End&", 0},     {L"", 0},          {L"&&", 0},        {L"&a&b", L'a'}};
  for (const Case& c : cases) EXPECT_EQ(AccelChar(c.Caption), c.Accel) << ToUtf8(c.Caption);
  EXPECT_TRUE(IsAccel(L'n', L"&Name"));
  // Matching ignores case in both directions, though AccelChar returns the letter as it is
  // written.
  EXPECT_TRUE(IsAccel(L'M', L"Na&me"));
  EXPECT_FALSE(IsAccel(L'n', L"N&ame"));
  // A caption without an accelerator yields 0, and that must not count as a match for key 0.
  EXPECT_FALSE(IsAccel(0, L"End&"));
}

// A focusable field; Typing makes it an edit that takes plain letters as its input.
class TField : public TCustomControl {
  PLATFORM_CLASS(TField, TCustomControl)

 public:
  explicit TField(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
  bool Typing = false;
  std::wstring Typed;

 protected:
  // True keeps plain letters for the field as typed text; false leaves them free to act as
  // mnemonics.
  bool WantsChars() const override { return Typing; }
  void KeyPress(wchar_t& Key) override { Typed += Key; }
};
PLATFORM_CLASS_INFO(TField) {}

// A control that acts on its own accelerator, as a button does.
class TAccelButton : public TCustomControl {
  PLATFORM_CLASS(TAccelButton, TCustomControl)

 public:
  explicit TAccelButton(TComponent* AOwner) : TCustomControl(AOwner) {}
  bool DialogChar(wchar_t Key) override {
    // False means not handled, so the search can go on to other controls; true stops it.
    if (!IsAccel(Key, GetCaption())) return false;
    Click();
    return true;
  }
};
PLATFORM_CLASS_INFO(TAccelButton) {}

// Presses the keys in the given order and releases them in reverse, as a hand does with Alt+N: Alt
// down, N down, N up, Alt up. They go out in one call, so other input can't slip in between.
void SendKeys(const std::vector<WORD>& down) {
  std::vector<INPUT> inputs;
  for (WORD k : down) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = k;
    inputs.push_back(i);
  }
  for (auto it = down.rbegin(); it != down.rend(); ++it) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = *it;
    i.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(i);
  }
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The form that the key test runs on. The handlers capture this, so the object must stay where it
// was built; the form owns the controls behind the pointers.
struct MnemonicForm {
  TForm Form{nullptr};
  TField* Name;
  TField* Path;
  TField* Disabled;
  TField* Edit;
  TAccelButton* Go;
  int Clicks = 0;
  WORD LastKeyUp = 0;

  MnemonicForm() {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(120, 120, 320, 200);
    auto field = [&](int top) {
      auto* f = new TField(&Form);
      f->SetBounds(100, top, 150, 24);
      f->SetParent(&Form);
      // A mnemonic can move the focus while the key is down, so the release may reach another
      // field than the press. That is why the fields, and the form below, share one record.
      f->OnKeyUp = [this](TObject*, WORD& Key, TShiftState) { LastKeyUp = Key; };
      return f;
    };
    auto label = [&](const wchar_t* caption, int top, TWinControl* target) {
      auto* l = new TLabel(&Form);
      l->SetCaption(caption);
      l->SetBounds(10, top, 80, 20);
      l->SetFocusControl(target);
      l->SetParent(&Form);
      return l;
    };
    Name = field(10);
    Path = field(40);
    Disabled = field(70);
    Disabled->SetEnabled(false);
    Edit = field(100);
    Edit->Typing = true;
    label(L"&Name", 10, Name);
    label(L"&Path", 40, Path);
    label(L"&Disabled", 70, Disabled);
    // The caption contains an ampersand but shows it as plain text, so E must not act as a
    // mnemonic.
    label(L"&Edit", 100, Edit)->SetShowAccelChar(false);
    Go = new TAccelButton(&Form);
    Go->SetCaption(L"&Go");
    Go->SetBounds(10, 140, 80, 30);
    Go->SetParent(&Form);
    Go->OnClick = [this](TObject*) { ++Clicks; };
    Form.OnKeyUp = [this](TObject*, WORD& Key, TShiftState) { LastKeyUp = Key; };
  }
};

TEST(Mnemonic, KeysReachTheLabelsFocusControlOrTheAcceleratedControl) {
  if (!::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0)) GTEST_SKIP() << "no X display";
  MnemonicForm m;
  m.Form.Show();
  ::SetForegroundWindow(m.Form.GetHandle());
  // Injected keys go to the foreground window; without this check they could land somewhere else.
  ASSERT_EQ(::GetForegroundWindow(), m.Form.GetHandle());

  struct Case {
    const char* What;
    TField* FocusedBefore;
    bool Alt;
    WORD Key;
    TField* FocusedAfter;
    int Clicks;
  } cases[] = {
      {"Alt+letter", m.Path, true, 'N', m.Name, 0},
      {"plain letter", m.Name, false, 'P', m.Path, 0},
      {"plain letter, focus on an edit", m.Edit, false, 'N', m.Edit, 0},
      {"Alt+letter, focus on an edit", m.Edit, true, 'N', m.Name, 0},
      {"a disabled focus control", m.Name, true, 'D', m.Name, 0},
      {"a label that shows no accelerator", m.Name, true, 'E', m.Name, 0},
      {"a control's own accelerator", m.Path, true, 'G', m.Path, 1},
      {"no control's letter", m.Path, false, 'Q', m.Path, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Every case sets its own starting focus and clears the records, so no result depends on the
    // case before.
    c.FocusedBefore->SetFocus();
    ASSERT_TRUE(c.FocusedBefore->Focused());
    m.Clicks = 0;
    m.LastKeyUp = 0;
    m.Edit->Typed.clear();
    // Letter keys have the code of their capital letter, so the characters in the table serve
    // directly as key codes.
    SendKeys(c.Alt ? std::vector<WORD>{VK_MENU, c.Key} : std::vector<WORD>{c.Key});
    // The last key released marks the end of this case's input.
    const WORD last = c.Alt ? VK_MENU : c.Key;
    ASSERT_TRUE(testing_support::PumpUntil([&] { return m.LastKeyUp == last; }, "the release of the case's last key"));
    EXPECT_TRUE(c.FocusedAfter->Focused());
    EXPECT_EQ(m.Clicks, c.Clicks);
    // N without Shift is typed as a small n. This shows that the edit received the letter, not
    // just that the focus stayed.
    if (c.FocusedBefore == m.Edit && !c.Alt) {
      EXPECT_EQ(m.Edit->Typed, L"n");
    }
  }
}

TEST(Mnemonic, FocusControlIsReadByNameAndForgottenWhenFreed) {
  TPanel::StaticClass();  // classes register themselves when first asked for
  TLabel::StaticClass();
  TForm form(nullptr);
  ReadComponentText(LR"(object Form1: TForm
  object Target: TPanel
    TabStop = True
  end
  object Label1: TLabel
    Caption = '&Target'
    FocusControl = Target
  end
end
)", &form);
  auto* label = dynamic_cast<TLabel*>(form.FindComponent(L"Label1"));
  auto* target = dynamic_cast<TPanel*>(form.FindComponent(L"Target"));
  ASSERT_TRUE(label && target);
  EXPECT_EQ(label->GetFocusControl(), target);
  // The label holds a pointer to a control it doesn't own, so freeing the target must clear it.
  delete target;
  EXPECT_EQ(label->GetFocusControl(), nullptr);
  // The caption still has T as its letter, but with no control to focus the key must go unhandled.
  EXPECT_FALSE(form.DialogChar(L't'));
}

}  // namespace
}  // namespace platform
