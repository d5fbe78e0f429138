// The Fluent message dialog on real windows: its buttons (order, captions, sizes, results,
// accent and cancel flags), the text's wrap width, the title, the text colour by the form's
// grey level, growth for many buttons, centring, the parent's smoke effect (also when the
// modal loop fails), and Execute ended by a real click, Enter and Esc.
#include "vela/forms/Dialogs.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/graphics/Bitmap.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Screen.hpp"
#include "tests/support/AccessibleWalker.hpp"
#include "tests/support/GuiSupport.hpp"
#include "tests/support/ThemeScope.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {
namespace {

using platform::TMsgDlgBtn;
using testing_support::PostClick;
using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::ThemeScope;

// Runs Inspect once the dialog's window is shown; Inspect ends the dialog. A dialog still
// open after 20 s is ended with -1 and fails the test.
platform::TModalResult ExecuteWith(FXDialog& Dialog, std::function<void(FXDialog&)> Inspect) {
  // Execute blocks in its modal loop, so the inspection has to run from inside that loop. This
  // timer does it, ticking every 20 ms while the dialog is open.
  platform::TTimer watch(nullptr);
  watch.SetInterval(20);
  bool done = false;
  const ULONGLONG deadline = ::GetTickCount64() + 20000;
  watch.OnTimer = [&](platform::TObject*) {
    // The dialog drops its form before Execute returns, so a tick may find none.
    if (!Dialog.Form) return;
    // Tested before the done flag, so a dialog whose inspection ran but did not end it is still
    // closed. Many callers ignore the result, hence the explicit failure.
    if (::GetTickCount64() > deadline) {
      ADD_FAILURE() << "the dialog was not ended";
      Dialog.Form->SetModalResult(-1);
      return;
    }
    if (done || !Dialog.Form->GetVisible()) return;
    // Set before the call because an inspection may pump messages itself. The timer can then tick
    // again, and without the flag Inspect would be entered a second time.
    done = true;
    Inspect(Dialog);
  };
  return Dialog.Execute();
}

// Looks at the form's direct children in control order and skips other classes. The tests rely on
// that order running from the rightmost button to the leftmost.
std::vector<FXButton*> ButtonsOf(FXForm& Form) {
  std::vector<FXButton*> buttons;
  for (int i = 0; i < Form.GetControlCount(); ++i)
    if (auto* b = dynamic_cast<FXButton*>(Form.GetControl(i))) buttons.push_back(b);
  return buttons;
}

TEST(FXDialog, ButtonsOrderCaptionsSizesAndResults) {
  struct Case {
    platform::TMsgDlgButtons Buttons;
    std::vector<std::wstring> RightToLeft;
    // Captions of the buttons expected to carry each flag. An empty Cancel matches no caption, so
    // then no button may have the cancel flag.
    std::wstring Accent, Cancel;
    int Clicked;  // index in RightToLeft
    platform::TModalResult Result;
  };
  // The Retry and All case shows that the accent does not simply go to the rightmost button: Retry
  // stands there, yet All gets it. The first case builds its set from raw bits, where 4 is bit 2
  // alone and must give OK.
  const std::vector<Case> cases{
      {platform::TMsgDlgButtons::FromBits(4), {L"OK"}, L"OK", L"", 0, platform::mrOk},
      {{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, {L"Yes", L"No"}, L"Yes", L"", 1, platform::mrNo},
      {{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, {L"Yes", L"No"}, L"Yes", L"", 0, platform::mrYes},
      {{TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}, {L"OK", L"Cancel"}, L"OK", L"Cancel", 1, platform::mrCancel},
      {{TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbAll}, {L"Retry", L"All"}, L"All", L"", 0, platform::mrRetry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "buttons " << c.Buttons.Bits() << " click " << c.Clicked);
    FXDialog dialog;
    dialog.SetTitle(L"Title");
    dialog.SetText(L"Text");
    dialog.SetButtons(c.Buttons);
    const platform::TModalResult result = ExecuteWith(dialog, [&](FXDialog& d) {
      std::vector<FXButton*> buttons = ButtonsOf(*d.Form);
      // A failed ASSERT returns from this lambda only. No click follows, and the dialog then stays
      // open until the 20 s limit in ExecuteWith ends it.
      ASSERT_EQ(buttons.size(), c.RightToLeft.size());
      for (size_t i = 0; i < buttons.size(); ++i) {
        FXButton& b = *buttons[i];
        EXPECT_EQ(b.GetText(), c.RightToLeft[i]);
        EXPECT_EQ(b.GetHeight(), 28);
        EXPECT_GE(b.GetWidth(), 90);
        // Compares two truth values, so it fails both when the accent is absent from the expected
        // button and when another button has it.
        EXPECT_EQ(b.GetButtonKind() == FXButtonKind::Accent, b.GetText() == c.Accent) << b.GetText();
        EXPECT_EQ(b.GetCancel(), b.GetText() == c.Cancel) << b.GetText();
        if (i > 0) {
          // Each later button stands to the left of the one before it, with exactly one button
          // offset between its right edge and that one's left edge.
          EXPECT_EQ(b.GetLeft() + b.GetWidth() + d.GetButtonOffset(), buttons[i - 1]->GetLeft());
        }
        // Inside the footer, FButtonOffset from its bottom.
        EXPECT_EQ(b.GetTop() + b.GetHeight() + d.GetButtonOffset(), d.Form->GetClientHeight());
      }
      // The point 10, 10 is relative to the button and lies inside it, since the button is 28 high
      // and at least 90 wide.
      PostClick(buttons[static_cast<size_t>(c.Clicked)]->GetHandle(), 10, 10);
    });
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(dialog.Form, nullptr);  // released before Execute returned
  }
}

TEST(FXDialog, TextWidthTitleAndTextColour) {
  // Words of four letters: a line breaks only between them.
  auto words = [](size_t length) {
    // Spaces fall on indexes 4, 9, 14 and so on, which gives groups of four letters with one space
    // between them.
    std::wstring t;
    while (t.size() < length) t += t.size() % 5 == 4 ? L' ' : L'x';
    t.resize(length);
    return t;
  };
  struct Case {
    size_t Length;
    // Widest allowed text label, counted in horizontal dialog units.
    int MaxUnits;
  };
  // The two lengths sit on either side of a limit: 80 characters may take up to 80 units, while
  // one more character narrows the label to at most 65 units and so forces a second line.
  for (const Case c : {Case{80, 80}, Case{81, 65}}) {
    FXDialog dialog;
    dialog.SetTitle(L"T");
    dialog.SetText(words(c.Length));
    ExecuteWith(dialog, [&](FXDialog& d) {
      const int X = d.GetDialogUnits().X;
      EXPECT_LE(d.Prompt->GetWidth(), c.MaxUnits * X) << c.Length;
      if (c.Length == 81) {
        // One vertical dialog unit stands for a single line here, so a taller label means that the
        // text was broken.
        EXPECT_GT(d.Prompt->GetHeight(), d.GetDialogUnits().Y) << "wrapped";
      }
      // The inspection has to end the dialog itself, or ExecuteWith would wait out its limit and
      // report a failure.
      d.Form->SetModalResult(platform::mrOk);
    });
  }

  // An empty title puts the text where the title would be.
  FXDialog untitled;
  untitled.SetText(L"Text");
  ExecuteWith(untitled, [](FXDialog& d) {
    // The title label still exists without a title, so its top can serve as the reference.
    EXPECT_EQ(d.Prompt->GetTop(), d.MainPrompt->GetTop());
    d.Form->SetModalResult(platform::mrOk);
  });

  for (FXDarkSetting mode : {FXDarkSetting::ForceLight, FXDarkSetting::ForceDark}) {
    ThemeScope scope(mode);
    FXDialog dialog;
    dialog.SetTitle(L"Title");
    dialog.SetText(L"Text");
    ExecuteWith(dialog, [&](FXDialog& d) {
      // The dialog's texts are expected in pure white or black, not in the palette's foreground,
      // whose light default is 0x1B1B1A.
      const TColor expected = mode == FXDarkSetting::ForceDark ? 0xFFFFFF : 0x000000;
      EXPECT_EQ(d.Prompt->GetFont()->GetColor(), expected);
      EXPECT_EQ(d.MainPrompt->GetFont()->GetColor(), expected);
      // The footer is a slightly darker shade derived from the form's colour, computed here with
      // the same helper and therefore valid in both themes.
      EXPECT_EQ(d.Footer->GetColor(), ChangeColorBrightness(d.GetFormColor(), -10));
      d.Form->SetModalResult(platform::mrOk);
    });
  }
}

TEST(FXDialog, TheTitleIsBolderThanTheSameTextInTheRegularFace) {
  // The ink count below looks for dark pixels, so the title must be dark on a light form.
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
  FXDialog dialog;
  dialog.SetTitle(L"Uninstall failed");
  dialog.SetText(L"Text");
  int bold = 0, regular = 0;
  ExecuteWith(dialog, [&](FXDialog& d) {
    // Dark pixels of the title as the form paints it, in its face and in the regular one.
    const auto ink = [&] {
      // Painted into a bitmap of its own instead of read from the screen, so windows lying over
      // the dialog cannot change the count.
      platform::TBitmap shown(d.Form->GetClientWidth(), d.Form->GetClientHeight());
      d.Form->PaintTo(shown.GetCanvas().GetHandle());
      const TRect r = d.MainPrompt->GetBoundsRect();
      // A pixel counts when its green value is below 0x80. Lighter pixels at the edges of the
      // strokes are left out.
      int n = 0;
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) n += GetGValue(shown.GetCanvas().GetPixel(x, y)) < 0x80 ? 1 : 0;
      return n;
    };
    bold = ink();
    // Only the face name changes between the two counts. Text, height and label stay the same, so
    // the difference in ink comes from the face.
    d.MainPrompt->GetFont()->SetName(L"Segoe UI");
    regular = ink();
    d.Form->SetModalResult(platform::mrOk);
  });
  // A floor for the comparison that follows: if hardly any text were painted, the ratio would say
  // nothing.
  EXPECT_GT(regular, 50);
  // The title needs over a quarter more ink. With 400 dark pixels in the regular face it must have
  // more than 500.
  EXPECT_GT(bold, regular * 5 / 4) << "the title's ink " << bold << ", the regular face's " << regular;
  ThemeManager->SetDarkThemeMode(FXDarkSetting::Auto);
}

TEST(FXDialog, GrowsForManyButtonsAndShowsAnEmptySet) {
  FXDialog dialog;
  dialog.SetTitle(L"T");
  // Title and text are one letter each, so the width of the dialog is decided by its six buttons.
  dialog.SetText(L"x");
  dialog.SetButtons({TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbRetry,
                     TMsgDlgBtn::mbNoToAll});
  ExecuteWith(dialog, [](FXDialog& d) {
    std::vector<FXButton*> buttons = ButtonsOf(*d.Form);
    ASSERT_EQ(buttons.size(), 6u);
    // The last button in the list is the leftmost. It must sit one button offset from the left
    // edge, give or take a pixel, which shows that the form grew just enough.
    EXPECT_NEAR(buttons.back()->GetLeft(), d.GetButtonOffset(), 1);
    EXPECT_EQ(d.Footer->GetWidth(), d.Form->GetClientWidth());
    EXPECT_GE(buttons.front()->GetLeft() + buttons.front()->GetWidth(), d.Form->GetClientWidth() - 3 * d.GetButtonOffset());
    d.Form->SetModalResult(platform::mrOk);
  });

  FXDialog none;
  none.SetText(L"x");
  // An empty set is allowed: the dialog opens without buttons and keeps its footer, and here only
  // the modal result set by the inspection closes it.
  none.SetButtons({});
  ExecuteWith(none, [](FXDialog& d) {
    EXPECT_TRUE(ButtonsOf(*d.Form).empty());
    EXPECT_TRUE(d.Footer->GetVisible());
    d.Form->SetModalResult(platform::mrOk);
  });
}

TEST(FXDialog, CentringAndTheParentsSmoke) {
  FXForm parent(nullptr);
  parent.SetBounds(100, 80, 500, 400);
  parent.Show();
  FXDialog over;
  over.SetText(L"over the parent");
  over.SetParentForm(&parent);
  ExecuteWith(over, [&](FXDialog& d) {
    const TRect r = d.Form->GetBoundsRect(), p = parent.GetBoundsRect();
    // Both widths are halved separately in integers, and the check must do the same. For a dialog
    // 301 wide over this parent the left edge is 100 + 250 - 150 = 200.
    EXPECT_EQ(r.Left, p.Left + p.Width() / 2 - r.Width() / 2);
    EXPECT_EQ(r.Top, p.Top + p.Height() / 2 - r.Height() / 2);
    EXPECT_TRUE(parent.GetSmokeEffect());
    EXPECT_TRUE(parent.GetSmoke()->GetVisible());
    d.Form->SetModalResult(platform::mrOk);
  });
  // The effect is switched off by the time Execute returns, but the overlay fades out over time,
  // so its visibility has to be waited for.
  EXPECT_FALSE(parent.GetSmokeEffect());
  EXPECT_TRUE(PumpUntil([&] { return !parent.GetSmoke()->GetVisible(); }, "the smoke to fade out"));

  // No parent: over the main form when there is one, else over the screen.
  platform::Application->SetMainForm(&parent);
  FXDialog main;
  main.SetText(L"over the main form");
  ExecuteWith(main, [&](FXDialog& d) {
    const TRect r = d.Form->GetBoundsRect();
    // 100 + 250 is the left edge of the main form plus half its width of 500.
    EXPECT_EQ(r.Left, 100 + 250 - r.Width() / 2);
    // The main form serves only for placing the dialog. The smoke belongs to a form given through
    // SetParentForm.
    EXPECT_FALSE(parent.GetSmokeEffect());
    d.Form->SetModalResult(platform::mrOk);
  });
  // Without this the next dialog would be centred over the main form again and not over the
  // screen.
  platform::Application->SetMainForm(nullptr);
  FXDialog screen;
  screen.SetText(L"over the screen");
  ExecuteWith(screen, [&](FXDialog& d) {
    const TRect r = d.Form->GetBoundsRect();
    EXPECT_EQ(r.Left, platform::Screen->GetWidth() / 2 - r.Width() / 2);
    EXPECT_EQ(r.Top, platform::Screen->GetHeight() / 2 - r.Height() / 2);
    d.Form->SetModalResult(platform::mrOk);
  });
}

// A dialog whose window is already showing when the modal loop starts, which the loop refuses.
class FailingDialog : public FXDialog {
 public:
  void ExecuteInherited() override {
    // Comes first because the form shown on the next line must already exist.
    FXDialog::ExecuteInherited();
    Form->Show();
  }
};

TEST(FXDialog, SmokeEndsAndTheWindowGoesWhenTheModalLoopFails) {
  FXForm parent(nullptr);
  parent.SetBounds(100, 80, 500, 400);
  parent.Show();
  // Counted with the parent showing and before the dialog has a window, so the same number
  // afterwards means that the dialog's form was destroyed.
  const int forms = platform::Screen->GetFormCount();
  FailingDialog dialog;
  dialog.SetParentForm(&parent);
  // Called directly and not through ExecuteWith: the modal loop throws before it runs, so there is
  // nothing to inspect or to end.
  EXPECT_THROW(dialog.Execute(), platform::EComponentError);
  EXPECT_FALSE(parent.GetSmokeEffect());
  EXPECT_EQ(dialog.Form, nullptr);
  EXPECT_EQ(platform::Screen->GetFormCount(), forms);
  EXPECT_TRUE(PumpUntil([&] { return !parent.GetSmoke()->GetVisible(); }, "the smoke to fade out"));
}

// Real input: a click with xdotool, Enter and Esc typed into the dialog window.
TEST(FXDialog, ExecuteEndsByARealClickEnterAndEsc) {
  if (!testing_support::HaveDisplay()) GTEST_SKIP() << "no X display";
  struct Case {
    const char* Input;  // "click" or a key name
    platform::TMsgDlgButtons Buttons;
    platform::TModalResult Result;
  };
  // Return must choose Yes, the accent button of that pair. The last case has no Cancel button,
  // and Esc is still expected to end the dialog with mrCancel.
  const std::vector<Case> cases{
      {"click", {TMsgDlgBtn::mbOK}, platform::mrOk},
      {"Return", {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, platform::mrYes},
      {"Escape", {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}, platform::mrCancel},
      {"Escape", {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, platform::mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Input);
    FXDialog dialog;
    dialog.SetTitle(L"Input");
    dialog.SetText(L"Answer me");
    dialog.SetButtons(c.Buttons);
    const platform::TModalResult result = ExecuteWith(dialog, [&](FXDialog& d) {
      FXButton* target = ButtonsOf(*d.Form).front();
      if (std::string(c.Input) == "click") {
        // A real mouse click needs screen coordinates, so the button's centre is converted from
        // its client area.
        const TPoint p = target->ClientToScreen(TPoint{target->GetWidth() / 2, target->GetHeight() / 2});
        EXPECT_TRUE(testing_support::ClickAt(target->GetHandle(), POINT{p.X, p.Y}));
      } else {
        // Typed keys go to the window in front. Sending them before the dialog has come forward
        // could deliver them elsewhere.
        EXPECT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == d.Form->GetHandle(); }, "the dialog in front"));
        testing_support::XdoKey(c.Input);
      }
      // Pumps messages until the input has taken effect. If it never does, the inspection still
      // returns and the limit in ExecuteWith closes the dialog.
      EXPECT_TRUE(PumpUntil([&] { return d.Form->GetModalResult() != platform::mrNone; }, "the dialog's result"));
    });
    EXPECT_EQ(result, c.Result);
  }
}

TEST(FXDialog, AScreenReaderHearsItOpenReadsItsTitleAndTextAndPressesItsButton) {
  // Hooked before Execute, since the start event is raised while the dialog opens and a later hook
  // would not see it.
  testing_support::WinEventLog log(EVENT_SYSTEM_DIALOGSTART, EVENT_SYSTEM_DIALOGSTART);
  ASSERT_TRUE(log.Hooked());
  FXDialog dialog;
  dialog.SetTitle(L"Error");
  dialog.SetText(L"The report is missing.");
  dialog.SetButtons({TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel});
  const platform::TModalResult result = ExecuteWith(dialog, [&](FXDialog& d) {
    EXPECT_TRUE(log.WaitFor(EVENT_SYSTEM_DIALOGSTART, d.Form->GetHandle(), OBJID_WINDOW, CHILDID_SELF,
                            "the dialog's start event"));
    const testing_support::AccessibleRef root = testing_support::ClientObject(d.Form->GetHandle());
    const std::vector<std::wstring> lines = testing_support::AccessibleLines(root);
    // The complete list is compared, so an extra accessible child fails the test as surely as an
    // absent one. Indentation shows the level, and brackets hold the states.
    const std::vector<std::wstring> expected = {
        L"dialog \"Error\"",
        L"  static text \"Error\"",
        L"  static text \"The report is missing.\"",
        // In reading order: the buttons are laid out from the right, Cancel left of OK.
        L"  push button \"Cancel\" [focusable]",
        L"  push button \"OK\" [focusable focused default]",
    };
    EXPECT_EQ(lines, expected);
    const testing_support::AccessibleRef ok = testing_support::FindAccessible(root, ROLE_SYSTEM_PUSHBUTTON, L"OK");
    ASSERT_TRUE(ok);
    const VARIANT self = testing_support::SelfChild();
    // The default action presses OK as an accessibility client would. That alone ends the dialog,
    // which the result after Execute confirms.
    EXPECT_EQ(ok->accDoDefaultAction(self), S_OK);
  });
  EXPECT_EQ(result, platform::mrOk);
}

}  // namespace
}  // namespace vela
