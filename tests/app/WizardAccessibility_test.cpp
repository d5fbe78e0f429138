// The wizard as a screen reader and a keyboard user meet it: the real uninstaller.exe in a
// process of its own, its accessible objects walked from this process through oleacc page
// by page, operated through their default actions, and the whole uninstall done with keys.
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

std::wstring CaptionOf(const SampleInstallation& app) { return app.Name() + L" Uninstaller"; }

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
        seen = AccessibleLines(ClientObject(wizard.Window()));
        return seen == Expected;
      },
      What, 8000);
  if (!r) return testing::AssertionFailure() << What << " read\n" << Lines(seen) << "instead of\n" << Lines(Expected);
  return r;
}

// The objects of pages 1, 3 and 4, and of 5 and 2 in the next tests, two spaces a level: the
// window, the navigation button, the pages' container, the page and its texts and controls.
std::vector<std::wstring> WelcomePage(const std::wstring& Name, const std::wstring& Box) {
  return {
      L"client \"" + Name + L" Uninstaller\"",
      L"  push button \"Uninstall\" [focusable focused]",
      L"  pane \"\"",
      L"    pane \"\"",
      L"      pane \"\"",
      L"        static text \"Uninstall\"",
      L"        static text \"" + Name + L"\"",
      L"      static text \"This application will help you uninstall this program from your computer and "
      L"automatically remove any leftover files. To continue press Uninstall.\"",
      L"      check button \"Remove leftover program data\" [focusable" + Box + L"]",
  };
}

std::vector<std::wstring> UninstallPage(const std::wstring& Name, const std::wstring& Percent) {
  return {
      L"client \"" + Name + L" Uninstaller\" [focused]",
      L"  pane \"\"",
      L"    pane \"\"",
      L"      static text \"| Preparing\"",
      L"      static text \"| Deleting Files\"",
      L"      static text \"| Removing Record\"",
      L"      pane \"\"",
      L"        static text \"Uninstalling....\"",
      L"      progress bar \"\" = " + Percent,
  };
}

std::vector<std::wstring> ResultPage(const std::wstring& Name, const std::wstring& Text, const std::wstring& Heading) {
  return {
      L"client \"" + Name + L" Uninstaller\"",
      L"  push button \"Close\" [focusable focused]",
      L"  pane \"\"",
      L"    pane \"\"",
      L"      static text \"" + Text + L"\"",
      L"      pane \"\"",
      L"        static text \"" + Heading + L"\"",
  };
}

AccessibleRef Find(const WizardWindow& Wizard, LONG Role, const std::wstring& Name) {
  return FindAccessible(ClientObject(Wizard.Window()), Role, Name);
}

}  // namespace

TEST(WizardAccessibility, EveryPageReadsAsItsTableAndTheDefaultActionsDriveTheUninstall) {
  SampleInstallation app;
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  ASSERT_TRUE(wizard.WaitForPage(1));
  EXPECT_TRUE(ReadsAs(wizard, WelcomePage(app.Name(), L" checked"), "page 1"));

  // The check box's default action toggles it, and says what it will do next.
  const AccessibleRef box = Find(wizard, ROLE_SYSTEM_CHECKBUTTON, L"Remove leftover program data");
  ASSERT_TRUE(box);
  EXPECT_EQ(DefaultActionOf(box), L"Uncheck");
  ASSERT_EQ(box->accDoDefaultAction(SelfChild()), S_OK);
  EXPECT_FALSE(StateOf(box) & STATE_SYSTEM_CHECKED);
  EXPECT_EQ(DefaultActionOf(box), L"Check");
  ASSERT_EQ(box->accDoDefaultAction(SelfChild()), S_OK);
  EXPECT_TRUE(StateOf(box) & STATE_SYSTEM_CHECKED);

  const AccessibleRef uninstall = Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Uninstall");
  ASSERT_TRUE(uninstall);
  EXPECT_EQ(DefaultActionOf(uninstall), L"Press");
  ASSERT_EQ(uninstall->accDoDefaultAction(SelfChild()), S_OK);
  ASSERT_TRUE(wizard.WaitForPage(3));
  // The bar's value follows each step: 33% and 67% of the way.
  for (const wchar_t* percent : {L"33%", L"67%"})
    EXPECT_TRUE(ReadsAs(wizard, UninstallPage(app.Name(), percent), "page 3 at " + platform::ToUtf8(percent)));

  ASSERT_TRUE(wizard.WaitForPage(4));
  EXPECT_TRUE(ReadsAs(wizard,
                      ResultPage(app.Name(), L"The program has been removed from your computer successfully!",
                                 L"The program has been uninstalled!"),
                      "page 4"));
  EXPECT_FALSE(platform::DirectoryExists(app.DataPath()));
  const AccessibleRef close = Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Close");
  ASSERT_TRUE(close);
  // The window goes while the call is answered: the call may return either way.
  (void)close->accDoDefaultAction(SelfChild());
  EXPECT_TRUE(wizard.WaitForExit(kWaitMs)) << "Close's default action did not end the program";
}

TEST(WizardAccessibility, TheFailurePageReadsWithCloseFocused) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created()) << app.ToolOutput();
  // A read-only shortcut cannot be deleted: the uninstall fails.
  ASSERT_TRUE(SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_READONLY));
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  ASSERT_TRUE(wizard.WaitForPage(1));
  ASSERT_EQ(Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Uninstall")->accDoDefaultAction(SelfChild()), S_OK);
  ASSERT_TRUE(wizard.WaitForPage(5));
  EXPECT_TRUE(ReadsAs(wizard,
                      ResultPage(app.Name(),
                                 L"Try checking if any of the files are open and close them if they are. You can then "
                                 L"try to uninstall the program again. If it still doesn't work, please restart your "
                                 L"computer and try again.",
                                 L"We could not uninstall the program"),
                      "page 5"));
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
  const std::vector<std::wstring> expected = {
      L"client \"" + CaptionOf(app) + L"\"",
      L"  push button \"Uninstall\" [focusable]",
      L"  pane \"\"",
      L"    pane \"\"",
      L"      static text \"The following processes are keeping the program from being uninstalled. Please save "
      L"any work you may have, and close them.\"",
      L"      static text \"" + app.InstallPath() + L"\\" + app.Name() + L".exe\"",
      L"      pane \"\"",
      L"        static text \"The following processes need to be closed\"",
      L"      push button \"Terminate All\" [focusable focused]",
  };
  EXPECT_TRUE(ReadsAs(wizard, expected, "page 2"));
  EXPECT_EQ(wizard.Focus(), wizard.ChildAt(wizard::kTerminateButton.x, wizard::kTerminateButton.y));
  ASSERT_EQ(Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Terminate All")->accDoDefaultAction(SelfChild()), S_OK);
  ASSERT_TRUE(running.Ended(10000)) << "Terminate All's default action did not end the application";
  ASSERT_EQ(Find(wizard, ROLE_SYSTEM_PUSHBUTTON, L"Uninstall")->accDoDefaultAction(SelfChild()), S_OK);
  ASSERT_TRUE(wizard.WaitForPage(4));
}

TEST(WizardAccessibility, TheWholeUninstallWithTheKeyboardOnly) {
  SampleInstallation app;
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  ASSERT_TRUE(wizard.WaitForPage(1));
  const HWND uninstall = wizard.ChildAt(wizard.NavigationButton().x, wizard.NavigationButton().y);
  const HWND checkBox = wizard.ChildAt(wizard::kCheckBox.x, wizard::kCheckBox.y);
  ASSERT_TRUE(uninstall && checkBox);
  // At start Enter acts on Uninstall at once.
  EXPECT_TRUE(PollUntil([&] { return wizard.Focus() == uninstall; }, "the focus on Uninstall at start"));
  const auto tabTo = [&](HWND Target, const std::string& What) {
    for (int i = 0; i < 6 && wizard.Focus() != Target; ++i) {
      const HWND before = wizard.Focus();
      wizard.Key("Tab");
      (void)PollUntil([&] { return wizard.Focus() != before; }, "the focus to move", 2000);
    }
    return wizard.Focus() == Target ? testing::AssertionSuccess() : testing::AssertionFailure() << What;
  };
  ASSERT_TRUE(tabTo(checkBox, "Tab reaching the check box"));
  wizard.Key("space");
  const AccessibleRef box = Find(wizard, ROLE_SYSTEM_CHECKBUTTON, L"Remove leftover program data");
  ASSERT_TRUE(box);
  EXPECT_TRUE(PollUntil([&] { return !(StateOf(box) & STATE_SYSTEM_CHECKED); }, "Space unchecking the box"));
  ASSERT_TRUE(tabTo(uninstall, "Tab reaching Uninstall"));
  wizard.Key("Return");
  ASSERT_TRUE(wizard.WaitForPage(3));
  EXPECT_EQ(wizard.Focus(), wizard.Window()) << "page 3 has no button: the window holds the focus";
  ASSERT_TRUE(wizard.WaitForPage(4));
  const HWND close = wizard.ChildAt(wizard.NavigationButton().x, wizard.NavigationButton().y);
  EXPECT_TRUE(PollUntil([&] { return close && wizard.Focus() == close; }, "the focus on Close on page 4"));
  wizard.Key("Return");
  EXPECT_TRUE(wizard.WaitForExit(kWaitMs)) << "Enter did not close the result page";
  EXPECT_FALSE(platform::DirectoryExists(app.InstallPath()));
  EXPECT_TRUE(platform::DirectoryExists(app.DataPath())) << "the unchecked box keeps the data";
}
