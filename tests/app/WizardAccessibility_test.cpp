// The wizard as a screen reader and a keyboard user meet it: the real uninstaller.exe in a
// process of its own, its accessible objects walked from this process through oleacc page
// by page, the win events an out-of-context hook hears, the default actions, and the whole
// uninstall done with keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "tests/support/AccessibleWalker.hpp"
#include "tests/support/RunningApplication.hpp"
#include "tests/support/SampleInstallation.hpp"
#include "tests/support/Waits.hpp"
#include "tests/support/WizardWindow.hpp"

using namespace testing_support;

namespace {

const std::wstring kWelcomeText =
    L"This application will help you uninstall this program from your computer and automatically remove any "
    L"leftover files. To continue press Uninstall.";
const std::wstring kSuccessHeading = L"The program has been uninstalled!";
const std::wstring kSuccessText = L"The program has been removed from your computer successfully!";
const std::wstring kFailHeading = L"We could not uninstall the program";
const std::wstring kFailText =
    L"Try checking if any of the files are open and close them if they are. You can then try to uninstall the "
    L"program again. If it still doesn't work, please restart your computer and try again.";
const std::wstring kProcessesHeading = L"The following processes need to be closed";
const std::wstring kProcessesText =
    L"The following processes are keeping the program from being uninstalled. Please save any work you may have, "
    L"and close them.";

// Joins the walked lines into one UTF-8 block with a newline after each, so that a failure message
// prints the object tree as it is indented in the tables.
std::string Lines(const std::vector<std::wstring>& lines) {
  std::wstring all;
  for (const std::wstring& l : lines) all += l + L"\n";
  return platform::ToUtf8(all);
}

// Waits until the walk of the wizard reads Expected (a slide may still be moving the pages).
testing::AssertionResult ReadsAs(const WizardWindow& wizard, const std::vector<std::wstring>& Expected,
                                 const std::string& What) {
  std::vector<std::wstring> seen;
  const testing::AssertionResult r = PollUntil(
      [&] {
        seen = ReaderLines(ClientObject(wizard.Window()));
        return seen == Expected;
      },
      What, 8000);
  if (!r) return testing::AssertionFailure() << What << " read\n" << Lines(seen) << "instead of\n" << Lines(Expected);
  return r;
}

// Every page begins with the window and its title bar, whose close box is a button.
std::vector<std::wstring> Window(const std::wstring& Name, std::vector<std::wstring> Page) {
  std::vector<std::wstring> lines = {
      L"client \"" + Name + L" Uninstaller\"",
      L"  title bar \"" + Name + L" Uninstaller\"",
      L"    push button \"Close\"",
      L"  pane \"\"",
  };
  lines.insert(lines.end(), Page.begin(), Page.end());
  return lines;
}

// Two spaces a level; a page is a property page named by its heading and described by its
// text, its objects in reading order, the navigation button last.
std::vector<std::wstring> WelcomePage(const std::wstring& Name, const std::wstring& BoxStates) {
  return Window(Name, {
                          L"    property page \"Uninstall " + Name + L"\": " + kWelcomeText,
                          L"      pane \"\"",
                          L"        static text \"Uninstall\"",
                          L"        static text \"" + Name + L"\"",
                          L"      static text \"" + kWelcomeText + L"\"",
                          L"      check button \"Remove leftover program data\" [" + BoxStates + L"] Alt+R",
                          L"  push button \"Uninstall\" [focusable default] Alt+U",
                      });
}

// The step that runs is selected, and says so.
std::vector<std::wstring> UninstallPage(const std::wstring& Name, const std::wstring& Percent, int Step) {
  const wchar_t* steps[] = {L"Preparing", L"Deleting Files", L"Removing Record"};
  std::vector<std::wstring> page = {
      L"    property page \"Uninstalling....\"",
      L"      pane \"\"",
      L"        static text \"Uninstalling....\"",
  };
  for (int i = 0; i < 3; ++i)
    page.push_back(L"      static text \"" + std::wstring(steps[i]) + L"\"" +
                   (i == Step ? L" [selected]: current step" : L""));
  page.push_back(L"      progress bar \"Uninstall progress\" = " + Percent + L" [focusable focused]");
  return Window(Name, page);
}

std::vector<std::wstring> ResultPage(const std::wstring& Name, const std::wstring& Heading, const std::wstring& Text) {
  return Window(Name, {
                          L"    property page \"" + Heading + L"\": " + Text,
                          L"      pane \"\"",
                          L"        static text \"" + Heading + L"\"",
                          L"      static text \"" + Text + L"\"",
                          L"  push button \"Close\" [focusable focused default] Alt+C",
                      });
}

// The object of the walk with Role, Name and keyboard shortcut (the close box and the Close
// button share their name).
AccessibleRef Find(const WizardWindow& Wizard, LONG Role, const std::wstring& Name, const std::wstring& Shortcut) {
  for (const AccessibleEntry& e : WalkAccessible(ClientObject(Wizard.Window())))
    if (e.Role == Role && e.Name == Name && e.KeyboardShortcut == Shortcut) return e.Object;
  return {};
}

AccessibleRef Box(const WizardWindow& Wizard) {
  return Find(Wizard, ROLE_SYSTEM_CHECKBUTTON, L"Remove leftover program data", L"Alt+R");
}

// What a reader hears of page changes, in order: the pages shown, the objects that take the
// focus, the alerts and the parts whose state changed (the current step), of the wizard's
// windows only.
std::vector<std::wstring> Announcements(const WinEventLog& Log, const WizardWindow& Wizard) {
  DWORD wizardProcess = 0;
  GetWindowThreadProcessId(Wizard.Window(), &wizardProcess);
  std::vector<std::wstring> heard;
  for (const ReceivedEvent& e : Log.Events()) {
    DWORD process = 0;
    if (!GetWindowThreadProcessId(e.Window, &process) || process != wizardProcess) continue;
    const wchar_t* kind = e.Event == EVENT_OBJECT_SHOW && e.Object == OBJID_CLIENT  ? L"shown: "
                          : e.Event == EVENT_OBJECT_FOCUS                           ? L"focus: "
                          : e.Event == EVENT_SYSTEM_ALERT                           ? L"alert: "
                          : e.Event == EVENT_OBJECT_STATECHANGE && e.Child != CHILDID_SELF ? L"state: "
                                                                                    : nullptr;
    if (kind) heard.push_back(kind + EventObjectLine(e));
  }
  return heard;
}

}  // namespace

TEST(WizardAccessibility, EveryPageReadsAsItsTableAndTheDefaultActionsDriveTheUninstall) {
  SampleInstallation app;
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  ASSERT_TRUE(wizard.WaitForPage(1));
  EXPECT_TRUE(ReadsAs(wizard, WelcomePage(app.Name(), L"focusable focused checked"), "page 1"));

  // The check box's default action toggles it, and says what it will do next.
  const AccessibleRef box = Box(wizard);
  ASSERT_TRUE(box);
  EXPECT_EQ(DefaultActionOf(box), L"Uncheck");
  ASSERT_EQ(box->accDoDefaultAction(SelfChild()), S_OK);
  EXPECT_FALSE(StateOf(box) & STATE_SYSTEM_CHECKED);
  EXPECT_EQ(DefaultActionOf(box), L"Check");
  ASSERT_EQ(box->accDoDefaultAction(SelfChild()), S_OK);
  EXPECT_TRUE(StateOf(box) & STATE_SYSTEM_CHECKED);

  const AccessibleRef uninstall = Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Uninstall", L"Alt+U");
  ASSERT_TRUE(uninstall);
  EXPECT_EQ(DefaultActionOf(uninstall), L"Press");
  ASSERT_EQ(uninstall->accDoDefaultAction(SelfChild()), S_OK);
  ASSERT_TRUE(wizard.WaitForPage(3));
  // The bar's value and the current step follow each tick: 33% and 67% of the way.
  EXPECT_TRUE(ReadsAs(wizard, UninstallPage(app.Name(), L"33%", 1), "page 3 at 33%"));
  EXPECT_TRUE(ReadsAs(wizard, UninstallPage(app.Name(), L"67%", 2), "page 3 at 67%"));

  ASSERT_TRUE(wizard.WaitForPage(4));
  EXPECT_TRUE(ReadsAs(wizard, ResultPage(app.Name(), kSuccessHeading, kSuccessText), "page 4"));
  EXPECT_FALSE(platform::DirectoryExists(app.DataPath()));
  const AccessibleRef close = Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Close", L"Alt+C");
  ASSERT_TRUE(close);
  // The window goes while the call is answered: the call may return either way.
  (void)close->accDoDefaultAction(SelfChild());
  EXPECT_TRUE(wizard.WaitForExit(kWaitMs)) << "Close's default action did not end the program";
}

TEST(WizardAccessibility, TheTitleBarsCloseBoxIsAButtonThatClosesTheWindow) {
  SampleInstallation app;
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  ASSERT_TRUE(wizard.WaitForPage(1));
  const AccessibleRef closeBox = Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Close", L"");
  ASSERT_TRUE(closeBox);
  EXPECT_EQ(DefaultActionOf(closeBox), L"Press");
  // It lies at the right end of the title bar.
  long x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(closeBox->accLocation(&x, &y, &w, &h, SelfChild()), S_OK);
  POINT client{0, 0};
  ClientToScreen(wizard.Window(), &client);
  EXPECT_EQ(x + w, client.x + wizard::kClientSize.cx);
  EXPECT_EQ(y, client.y);
  EXPECT_EQ(h, wizard::kTitleBarHeight);
  (void)closeBox->accDoDefaultAction(SelfChild());
  DWORD status = 0;
  EXPECT_TRUE(wizard.WaitForExit(kWaitMs, &status)) << "the close box's default action did not end the program";
  EXPECT_EQ(status, 1602u) << "closed on the first page: cancelled";
  EXPECT_TRUE(platform::DirectoryExists(app.InstallPath()));
}

TEST(WizardAccessibility, TheFailurePageReadsWithCloseFocused) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created()) << app.ToolOutput();
  // A read-only shortcut cannot be deleted: the uninstall fails.
  ASSERT_TRUE(SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_READONLY));
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  ASSERT_TRUE(wizard.WaitForPage(1));
  ASSERT_EQ(Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Uninstall", L"Alt+U")->accDoDefaultAction(SelfChild()), S_OK);
  ASSERT_TRUE(wizard.WaitForPage(5));
  EXPECT_TRUE(ReadsAs(wizard, ResultPage(app.Name(), kFailHeading, kFailText), "page 5"));
  SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WizardAccessibility, TheProcessesPageReadsAndTerminateAllHasTheFocus) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created()) << app.ToolOutput();
  RunningApplication running(app.InstallPath(), app.Name() + L".exe");
  ASSERT_TRUE(running.Started());
  WizardWindow wizard(app, L"-start");
  ASSERT_TRUE(wizard.Opened());
  ASSERT_TRUE(wizard.WaitForPage(2));
  const std::vector<std::wstring> expected =
      Window(app.Name(), {
                             L"    property page \"" + kProcessesHeading + L"\": " + kProcessesText + L" " +
                                 app.InstallPath() + L"\\" + app.Name() + L".exe",
                             L"      pane \"\"",
                             L"        static text \"" + kProcessesHeading + L"\"",
                             L"      static text \"" + kProcessesText + L"\"",
                             L"      static text \"" + app.InstallPath() + L"\\" + app.Name() + L".exe\"",
                             L"      push button \"Terminate All\" [focusable focused] Alt+T",
                             L"  push button \"Uninstall\" [focusable default] Alt+U",
                         });
  EXPECT_TRUE(ReadsAs(wizard, expected, "page 2"));
  EXPECT_EQ(wizard.Focus(), wizard.ChildAt(wizard::kTerminateButton.x, wizard::kTerminateButton.y));
  ASSERT_EQ(Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Terminate All", L"Alt+T")->accDoDefaultAction(SelfChild()), S_OK);
  ASSERT_TRUE(running.Ended(10000)) << "Terminate All's default action did not end the application";
  // The button comes back once its work is done, and with it the focus.
  const HWND terminate = wizard.ChildAt(wizard::kTerminateButton.x, wizard::kTerminateButton.y);
  EXPECT_TRUE(PollUntil([&] { return IsWindowEnabled(terminate) && wizard.Focus() == terminate; },
                        "the focus back on Terminate All"));
  ASSERT_EQ(Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Uninstall", L"Alt+U")->accDoDefaultAction(SelfChild()), S_OK);
  ASSERT_TRUE(wizard.WaitForPage(4));
}

// A hook in this process hears what a screen reader hears: each page shown, the focus on its
// first control (never on the bare window), the current step moving on, and the result as an
// alert.
TEST(WizardAccessibility, EachPageChangeIsShownFocusedAndTheResultAlerted) {
  const std::wstring preparing = L"state: static text \"Preparing\"", deleting = L"state: static text \"Deleting Files\"",
                     removing = L"state: static text \"Removing Record\"";
  const struct {
    bool Fails;
    int ResultPage;
    std::wstring Heading;
    // The failed first step ends the uninstall at the next tick, which runs the second.
    std::vector<std::wstring> Steps;
  } cases[] = {{false, 4, kSuccessHeading, {preparing, deleting, deleting, removing}},
               {true, 5, kFailHeading, {preparing, deleting}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ResultPage);
    WinEventLog log(EVENT_SYSTEM_ALERT, EVENT_OBJECT_STATECHANGE);
    ASSERT_TRUE(log.Hooked());
    SampleInstallation app;
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    if (c.Fails) {
      ASSERT_TRUE(SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_READONLY));
    }
    WizardWindow wizard(app);
    ASSERT_TRUE(wizard.Opened());
    ASSERT_TRUE(wizard.WaitForPage(1));
    const HWND checkBox = wizard.ChildAt(wizard::kCheckBox.x, wizard::kCheckBox.y);
    ASSERT_TRUE(PumpUntil([&] { return log.Seen(EVENT_OBJECT_FOCUS, checkBox, OBJID_CLIENT, CHILDID_SELF); },
                          "the check box's focus at start"));
    ASSERT_EQ(Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Uninstall", L"Alt+U")->accDoDefaultAction(SelfChild()), S_OK);
    ASSERT_TRUE(wizard.WaitForPage(c.ResultPage));
    const auto alerted = [&] {
      for (const ReceivedEvent& e : log.Events())
        if (e.Event == EVENT_SYSTEM_ALERT && (e.Window == wizard.Window() || IsChild(wizard.Window(), e.Window))) return true;
      return false;
    };
    ASSERT_TRUE(PumpUntil(alerted, "the result's alert"));
    std::vector<std::wstring> expected = {
        L"focus: check button \"Remove leftover program data\"",
        L"shown: property page \"Uninstalling....\"",
        L"focus: progress bar \"Uninstall progress\"",
    };
    expected.insert(expected.end(), c.Steps.begin(), c.Steps.end());
    expected.insert(expected.end(), {
                                        L"shown: property page \"" + c.Heading + L"\"",
                                        L"focus: push button \"Close\"",
                                        L"alert: property page \"" + c.Heading + L"\"",
                                    });
    EXPECT_EQ(Announcements(log, wizard), expected) << Lines(Announcements(log, wizard));
    if (c.Fails) SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// Space toggles the focused check box; Enter on it presses the default button and leaves the
// choice as it was, whichever it was.
TEST(WizardAccessibility, TheWholeUninstallWithTheKeyboardOnly) {
  const struct {
    int Spaces;
    bool DataKept;
  } cases[] = {{0, false}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Spaces);
    SampleInstallation app;
    WizardWindow wizard(app);
    ASSERT_TRUE(wizard.Opened());
    ASSERT_TRUE(wizard.WaitForPage(1));
    const HWND checkBox = wizard.ChildAt(wizard::kCheckBox.x, wizard::kCheckBox.y);
    ASSERT_TRUE(checkBox);
    // The page's first control has the focus; Enter acts on Uninstall from there at once.
    EXPECT_TRUE(PollUntil([&] { return wizard.Focus() == checkBox; }, "the focus on the check box at start"));
    const AccessibleRef box = Box(wizard);
    ASSERT_TRUE(box);
    for (int i = 0; i < c.Spaces; ++i) {
      const bool before = StateOf(box) & STATE_SYSTEM_CHECKED;
      wizard.Key("space");
      EXPECT_TRUE(PollUntil([&] { return bool(StateOf(box) & STATE_SYSTEM_CHECKED) != before; }, "Space toggling the box"));
    }
    const DWORD boxBefore = StateOf(box) & STATE_SYSTEM_CHECKED;
    wizard.Key("Return");
    ASSERT_TRUE(wizard.WaitForPage(3)) << "Enter on the check box did not press Uninstall";
    EXPECT_EQ(StateOf(box) & STATE_SYSTEM_CHECKED, boxBefore) << "Enter changed the check box";
    EXPECT_TRUE(PollUntil([&] { return wizard.Focus() == wizard.ChildAt(wizard::kProgress.left + 5, wizard::kProgress.top + 5); },
                          "the focus on the progress bar on page 3"));
    ASSERT_TRUE(wizard.WaitForPage(4));
    const HWND close = wizard.ChildAt(wizard.NavigationButton().x, wizard.NavigationButton().y);
    EXPECT_TRUE(PollUntil([&] { return close && wizard.Focus() == close; }, "the focus on Close on page 4"));
    wizard.Key("Return");
    EXPECT_TRUE(wizard.WaitForExit(kWaitMs)) << "Enter did not close the result page";
    EXPECT_FALSE(platform::DirectoryExists(app.InstallPath()));
    EXPECT_EQ(platform::DirectoryExists(app.DataPath()), c.DataKept);
  }
}

// Alt shows the accelerators' underlines, as Windows does; Alt+R toggles the check box and
// Alt+U presses Uninstall.
TEST(WizardAccessibility, AltShowsTheAcceleratorsAndTheyDoTheirControlsWork) {
  SampleInstallation app;
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  ASSERT_TRUE(wizard.WaitForPage(1));
  const RECT button = wizard::kNavigationButton;
  const Screenshot before = wizard.Shot();
  ASSERT_TRUE(before.Valid());
  wizard.Key("alt");
  Screenshot after;
  const auto changedRows = [&] {
    std::vector<int> rows;
    for (int y = button.top; y < button.bottom; ++y)
      for (int x = button.left; x < button.right; ++x)
        if (before.Pixel(x, y) != after.Pixel(x, y)) {
          rows.push_back(y);
          break;
        }
    return rows;
  };
  std::vector<int> rows;
  EXPECT_TRUE(PollUntil(
      [&] {
        after = wizard.Shot();
        rows = changedRows();
        return after.Valid() && !rows.empty();
      },
      "Alt underlining the U of Uninstall"));
  // The underline only: one or two rows of ink below the text's middle.
  EXPECT_LE(rows.size(), 2u);
  for (int y : rows) EXPECT_GT(y, (button.top + button.bottom) / 2) << y;
  // Alt+R toggles the check box, as a dialog's check box does.
  const AccessibleRef box = Box(wizard);
  ASSERT_TRUE(box);
  wizard.Key("alt+r");
  EXPECT_TRUE(PollUntil([&] { return !(StateOf(box) & STATE_SYSTEM_CHECKED); }, "Alt+R unchecking the box"));
  wizard.Key("alt+u");
  EXPECT_TRUE(wizard.WaitForPage(3)) << "Alt+U did not start the uninstall";
  ASSERT_TRUE(wizard.WaitForPage(4));
  EXPECT_FALSE(platform::DirectoryExists(app.InstallPath()));
  EXPECT_TRUE(platform::DirectoryExists(app.DataPath())) << "the box unchecked by Alt+R keeps the data";
}
