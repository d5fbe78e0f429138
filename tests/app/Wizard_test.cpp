// The wizard end to end: the real uninstaller.exe against sample installations, its window
// on the X display, real clicks and keys through xdotool, and screenshots read back.
#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Process.hpp"
#include "tests/support/RegistryTestSupport.hpp"
#include "tests/support/RunningApplication.hpp"
#include "tests/support/SampleInstallation.hpp"
#include "tests/support/Waits.hpp"
#include "tests/support/WizardWindow.hpp"

using namespace testing_support;
namespace wz = testing_support::wizard;

namespace {

std::wstring CaptionOf(const SampleInstallation& app) { return app.Name() + L" Uninstaller"; }

using wz::Ink;

void ClickNavigation(const WizardWindow& wizard) {
  const POINT button = wizard.NavigationButton();
  wizard.Click(button.x, button.y);
}

// Where a screenshot of a page is kept, for a look at what the test saw.
std::wstring ShotPath(const std::string& name) {
  return BinPath(L"") + L"..\\wizard-" + std::wstring(name.begin(), name.end()) + L".png";
}

}  // namespace

TEST(Wizard, MainPathRemovesEverythingWithTheBarFilledAThirdPerTick) {
  SampleInstallation app;
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  EXPECT_EQ(wizard.Caption(), app.Name() + L" Uninstaller");
  ASSERT_TRUE(wizard.WaitForPage(1));
  EXPECT_EQ(wizard.VisibleNavigationButtons(), 1);
  wizard.SaveShot(ShotPath("page1"));

  ClickNavigation(wizard);
  ASSERT_TRUE(wizard.WaitForPage(3));
  EXPECT_EQ(wizard.VisibleNavigationButtons(), 0);
  // The bar stands at 0, 33 and 67 of 100 while steps 1, 2 and 3 run (425 columns).
  const int columns = wz::kProgress.right - wz::kProgress.left;
  for (const double third : {1.0 / 3, 2.0 / 3}) {
    const int expected = static_cast<int>(columns * third);
    int filled = 0;
    EXPECT_TRUE(PollUntil(
        [&] {
          filled = wz::FilledProgressColumns(wizard.Shot());
          return std::abs(filled - expected) <= 12;
        },
        "the bar at " + std::to_string(expected) + " columns", 8000))
        << "it showed " << filled;
    if (third < 0.5) wizard.SaveShot(ShotPath("page3"));
  }

  ASSERT_TRUE(wizard.WaitForPage(4));
  EXPECT_EQ(wizard.VisibleNavigationButtons(), 1);
  wizard.SaveShot(ShotPath("page4"));
  EXPECT_EQ(wz::InkIn(wizard.Shot(), wz::kRestartNote), 0) << "a restart note with nothing left to the restart";
  EXPECT_FALSE(Exists(app.InstallPath()));
  EXPECT_FALSE(Exists(app.DataPath()));
  EXPECT_FALSE(Exists(app.MenuShortcut()));
  EXPECT_FALSE(Exists(app.DesktopShortcut()));
  EXPECT_FALSE(app.RecordExists());

  ClickNavigation(wizard);
  DWORD status = 99;
  EXPECT_TRUE(wizard.WaitForExit(kWaitMs, &status)) << "Close did not end the program";
  EXPECT_EQ(status, 0u);
}

TEST(Wizard, AFailingStepEndsOnTheFailurePageAndSkipsTheRecord) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created()) << app.ToolOutput();
  // A read-only shortcut cannot be deleted: step 1 fails, the next tick still runs step 2.
  ASSERT_TRUE(SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_READONLY));
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  ASSERT_TRUE(wizard.WaitForPage(1));
  ClickNavigation(wizard);
  ASSERT_TRUE(wizard.WaitForPage(5));
  wizard.SaveShot(ShotPath("page5"));
  EXPECT_EQ(wizard.VisibleNavigationButtons(), 1);
  EXPECT_TRUE(Exists(app.MenuShortcut()));
  // Step 2 ran, keeping what the record's command needs to finish the job.
  EXPECT_FALSE(Exists(app.InstallPath() + L"\\bin"));
  EXPECT_TRUE(Exists(app.Report()) && Exists(app.Uninstaller()));
  EXPECT_TRUE(app.RecordExists());
  SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_NORMAL);
  ClickNavigation(wizard);
  DWORD status = 0;
  EXPECT_TRUE(wizard.WaitForExit(kWaitMs, &status));
  EXPECT_EQ(status, 1u);
}

TEST(Wizard, StartSwitchesUninstallWithoutAClickAndCloseAfterTheResult) {
  struct Case {
    const wchar_t* Switches;
    bool DataKept;
    bool ClosesItself;
  } cases[] = {
      {L"-start", false, false},
      {L"-start -keepappdata", true, false},
      {L"-start -closeafterfinish", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Switches));
    SampleInstallation app;
    WizardWindow wizard(app, c.Switches);
    ASSERT_TRUE(wizard.Opened());
    // The steps run from the window's creation on, without a click: page 3 shows at once (on a
    // busy machine Wine may show the window so late that the result page is the first seen).
    int page = 0;
    ASSERT_TRUE(PollUntil(
        [&] {
          page = WizardWindow::PageOf(wizard.Shot());
          return page == 3 || page == 4;
        },
        "page 3"));
    if (c.ClosesItself) {
      DWORD status = 99;
      EXPECT_TRUE(wizard.WaitForExit(kWaitMs, &status)) << "the window did not close after the result page";
      EXPECT_EQ(status, 0u);
    } else {
      ASSERT_TRUE(wizard.WaitForPage(4));
    }
    EXPECT_FALSE(Exists(app.InstallPath()));
    EXPECT_EQ(Exists(app.DataPath()), c.DataKept);
    EXPECT_FALSE(app.RecordExists());
  }
}

TEST(Wizard, TheDataCheckBox) {
  {
    SCOPED_TRACE("no data folder: the check box is hidden");
    SampleInstallation app({L"--no-data"});
    WizardWindow wizard(app);
    ASSERT_TRUE(wizard.Opened());
    ASSERT_TRUE(wizard.WaitForPage(1));
    EXPECT_EQ(wizard.Shot().Count(wz::kPageLeft + 16, wz::kPageTop + 222, 300, 30, Ink), 0);
  }
  {
    SCOPED_TRACE("unchecked: the data folder stays, and the log says why");
    SampleInstallation app;
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    const TempFolder logs(L"logs");
    WizardWindow wizard(app, L"-log \"" + (logs / L"u.log") + L"\"");
    ASSERT_TRUE(wizard.Opened());
    ASSERT_TRUE(wizard.WaitForPage(1));
    EXPECT_GT(wizard.Shot().Count(wz::kPageLeft + 16, wz::kPageTop + 222, 300, 30, Ink), 50);
    wizard.Click(wz::kCheckBox.x, wz::kCheckBox.y);
    ClickNavigation(wizard);
    ASSERT_TRUE(wizard.WaitForPage(4));
    EXPECT_FALSE(Exists(app.InstallPath()));
    EXPECT_TRUE(Exists(app.DataPath()));
    const std::string log = ReadTextFile(logs / L"u.log");
    for (const std::wstring& line : {std::wstring(L"Wizard: uninstall started with the data check box unticked"),
                                     L"Data folder \"" + app.DataPath() + L"\": kept (the wizard's data check box unticked)"})
      EXPECT_NE(log.find(platform::ToUtf8(line) + "\r\n"), std::string::npos) << platform::ToUtf8(line) << "\n" << log;
  }
}

TEST(Wizard, TheRelocatedCopyAndItsFolderGoWhenTheWindowCloses) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created()) << app.ToolOutput();
  // Started from the install folder, it restarts from a copy in a private temporary folder.
  WizardWindow wizard(L"", CaptionOf(app), app.Uninstaller());
  ASSERT_TRUE(wizard.Opened());
  const std::wstring copy = wizard.ProcessPath();
  ASSERT_NE(platform::ExtractFilePath(copy), platform::ExtractFilePath(app.Uninstaller())) << "no relocation";
  ASSERT_TRUE(wizard.WaitForPage(1));
  ClickNavigation(wizard);
  ASSERT_TRUE(wizard.WaitForPage(4));
  ClickNavigation(wizard);
  EXPECT_TRUE(wizard.WaitForExit(kWaitMs));
  // The first process's file, and with it the install folder, goes once the first process has
  // ended after the copy's report; the copy and its folder a few seconds later.
  EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the install folder to go"));
  EXPECT_TRUE(PollUntil([&] { return !Exists(copy) && !Exists(platform::ExtractFilePath(copy)); },
                        "the copy and its folder to go"));
}

TEST(Wizard, KeyboardTabEnterAndEscape) {
  SampleInstallation app;
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  ASSERT_TRUE(wizard.WaitForPage(1));
  const HWND checkBox = wizard.ChildAt(wz::kCheckBox.x, wz::kCheckBox.y);
  const HWND uninstall = wizard.ChildAt(wizard.NavigationButton().x, wizard.NavigationButton().y);
  ASSERT_TRUE(checkBox && uninstall);
  bool reachedCheckBox = false, reachedButton = false;
  // Each Tab moves the focus on (the key reaches the window a moment after xdotool starts).
  const auto tab = [&] {
    const HWND before = wizard.Focus();
    wizard.Key("Tab");
    (void)PollUntil([&] { return wizard.Focus() != before; }, "the focus to move", 2000);
    return wizard.Focus();
  };
  for (int i = 0; i < 4 && !(reachedCheckBox && reachedButton); ++i) {
    const HWND focus = tab();
    reachedCheckBox |= focus == checkBox;
    reachedButton |= focus == uninstall;
  }
  EXPECT_TRUE(reachedCheckBox);
  EXPECT_TRUE(reachedButton);
  for (int i = 0; i < 4 && wizard.Focus() != uninstall; ++i) tab();
  ASSERT_EQ(wizard.Focus(), uninstall);
  wizard.Key("Return");
  ASSERT_TRUE(wizard.WaitForPage(3));
  // Esc leaves a running uninstall alone.
  wizard.Key("Escape");
  Sleep(300);
  EXPECT_TRUE(wizard.Running());
  ASSERT_TRUE(wizard.WaitForPage(4));
  wizard.Key("Escape");
  EXPECT_TRUE(wizard.WaitForExit(kWaitMs)) << "Esc did not close the result page";
}

namespace {

std::wstring Upper(std::wstring Text) {
  for (wchar_t& c : Text) c = static_cast<wchar_t>(towupper(c));
  return Text;
}

}  // namespace

TEST(Wizard, TheProcessGateHoldsTheUninstallUntilTheApplicationHasEnded) {
  struct Case {
    const wchar_t* Switches;
    bool UpperCase;  // the running executable's name differs from the report's in case
  } cases[] = {
      {L"", false},
      {L"", true},
      {L"-start", false},  // opens on page 2 instead of 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(std::wstring(L"switches \"") + c.Switches + L"\"" + (c.UpperCase ? L", upper case" : L"")));
    SampleInstallation app;
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    const std::wstring exe = app.Name() + L".exe";
    RunningApplication running(app.InstallPath(), c.UpperCase ? Upper(exe) : exe);
    ASSERT_TRUE(running.Started());

    const TempFolder logs(L"logs");
    WizardWindow wizard(app, L"-log \"" + (logs / L"u.log") + L"\" " + c.Switches);
    ASSERT_TRUE(wizard.Opened());
    if (*c.Switches == 0) {
      ASSERT_TRUE(wizard.WaitForPage(1));
      ClickNavigation(wizard);
    }
    ASSERT_TRUE(wizard.WaitForPage(2));
    if (c.UpperCase) wizard.SaveShot(ShotPath("page2"));
    EXPECT_EQ(wizard.VisibleNavigationButtons(), 1);
    // The running executable's full path is shown below the text.
    EXPECT_GT(wizard.Shot().Count(wz::kPageLeft + 44, wz::kPageTop + 177, 200, 23, Ink), 30);
    // Uninstall again while it runs: the page stays.
    ClickNavigation(wizard);
    Sleep(500);
    ASSERT_TRUE(wizard.WaitForPage(2));
    EXPECT_TRUE(Exists(app.InstallPath()));

    wizard.Click(wz::kTerminateButton.x, wz::kTerminateButton.y);
    ASSERT_TRUE(running.Ended(12000)) << "Terminate All did not end the application";
    // Asked to close, the window closed itself: its own exit status, not the one of an end by force.
    EXPECT_EQ(running.ExitCode(), 0u);
    ClickNavigation(wizard);
    ASSERT_TRUE(wizard.WaitForPage(4));
    EXPECT_FALSE(Exists(app.InstallPath()));
    const std::string log = ReadTextFile(logs / L"u.log");
    EXPECT_NE(log.find(") runs\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("): asked to close\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("): closed\r\n"), std::string::npos) << log;
  }
}

// A program of another folder that merely shares the application's file name is not the
// application: it brings no page 2 and nothing ends it.
TEST(Wizard, AProgramElsewhereWithTheSameNameIsLeftRunning) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created()) << app.ToolOutput();
  const TempFolder folder(L"elsewhere");
  RunningApplication other(folder.Path(), app.Name() + L".exe");
  ASSERT_TRUE(other.Started());
  WizardWindow wizard(app, L"-start -closeafterfinish");
  ASSERT_TRUE(wizard.Opened());
  DWORD status = 99;
  ASSERT_TRUE(wizard.WaitForExit(kWaitMs, &status)) << "the wizard did not finish and close";
  EXPECT_EQ(status, 0u);
  EXPECT_FALSE(Exists(app.InstallPath()));
  EXPECT_FALSE(other.Ended(0)) << "the program of another folder was ended";
}

TEST(Wizard, TheThemeFollowsTheSystemWhileTheWindowIsOpen) {
  test::UserValue light(L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", L"AppsUseLightTheme");
  light.Set(1);
  SampleInstallation app;
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  ASSERT_TRUE(wizard.WaitForPage(1));

  const auto dark = [](std::uint32_t c) { return (c & 0xFF) < 0x40 && ((c >> 8) & 0xFF) < 0x40 && ((c >> 16) & 0xFF) < 0x40; };
  const auto bright = [](std::uint32_t c) { return (c & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && ((c >> 16) & 0xFF) > 0xC0; };
  const POINT button = wizard.NavigationButton();
  struct Area {
    const char* What;
    RECT Where;  // client coordinates
    int Text;    // pixels of text or glyphs expected in the text colour (0: a plain area)
  };
  const Area areas[] = {
      {"the form", {240, 400, 246, 406}, 0},
      {"the page", {wz::kPageLeft + 300, wz::kPageTop + 300, wz::kPageLeft + 306, wz::kPageTop + 306}, 0},
      {"the body text", {wz::kPageLeft + 16, wz::kPageTop + 114, wz::kPageLeft + 424, wz::kPageTop + 190}, 200},
      {"the check box", {wz::kPageLeft + 16, wz::kPageTop + 222, wz::kPageLeft + 417, wz::kPageTop + 252}, 50},
      {"the button", {button.x + 52, button.y - 6, button.x + 64, button.y + 6}, 0},
  };
  // Light: plain areas bright, text dark; dark: the other way round.
  const auto follows = [&](bool Dark, std::string& Wrong) {
    const Screenshot shot = wizard.Shot();
    Wrong.clear();
    for (const Area& a : areas) {
      const int w = a.Where.right - a.Where.left, h = a.Where.bottom - a.Where.top;
      const bool ok = a.Text ? shot.Count(a.Where.left, a.Where.top, w, h, Dark ? bright : dark) >= a.Text
                             : shot.Count(a.Where.left, a.Where.top, w, h, Dark ? dark : bright) == w * h;
      if (!ok) Wrong += std::string(Wrong.empty() ? "" : ", ") + a.What;
    }
    return Wrong.empty();
  };
  std::string wrong;
  EXPECT_TRUE(follows(false, wrong)) << "not light: " << wrong;
  light.Set(0);
  EXPECT_TRUE(PollUntil([&] { return follows(true, wrong); }, "the dark theme", 5000)) << "not dark: " << wrong;

  // The progress bar's background on page 3 follows as well.
  ClickNavigation(wizard);
  ASSERT_TRUE(wizard.WaitForPage(3));
  const POINT bar{wz::kProgress.right - 12, (wz::kProgress.top + wz::kProgress.bottom) / 2};
  Screenshot shot = wizard.Shot();
  if (WizardWindow::PageOf(shot) == 3) {
    EXPECT_TRUE(dark(shot.Pixel(bar.x, bar.y))) << std::hex << shot.Pixel(bar.x, bar.y);
  }
  light.Set(1);
  // Light again: the page first, then the bar while page 3 still stands.
  const POINT page{wz::kPageLeft + 300, wz::kPageTop + 300};
  EXPECT_TRUE(PollUntil([&] { return bright((shot = wizard.Shot()).Pixel(page.x, page.y)); }, "the light theme", 5000));
  if (WizardWindow::PageOf(shot) == 3) {
    EXPECT_TRUE(bright(shot.Pixel(bar.x, bar.y))) << std::hex << shot.Pixel(bar.x, bar.y);
  }
}
