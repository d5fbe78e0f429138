// What a person sees of the uninstaller's windows, on the test display and in a Wine virtual
// desktop (which draws window frames as Windows does), in both themes: one title bar, the
// form's own, where the system caption would be; the designed layout in the client area; the
// title strip in the page's colour after a live theme switch; the close box that ends the
// program; the dialog's title and its smoothed text. Screenshots of the pages and of the dialog
// are kept under the build folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Errors.hpp"
#include "tests/support/GuiSupport.hpp"
#include "tests/support/RegistryTestSupport.hpp"
#include "tests/support/RunningApplication.hpp"
#include "tests/support/SampleInstallation.hpp"
#include "tests/support/TestSupport.hpp"
#include "tests/support/Waits.hpp"
#include "tests/support/WizardWindow.hpp"

using namespace testing_support;
namespace wz = testing_support::wizard;

namespace {

constexpr const wchar_t* kPersonalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

struct Theme {
  const char* Name;
  bool Dark;
};
constexpr Theme kThemes[] = {{"light", false}, {"dark", true}};

// Where the windows show: the test display, and a virtual desktop of a name of its own.
std::vector<std::pair<std::string, WindowPlace>> Places(const std::wstring& Directory = L"") {
  static int made = 0;
  const std::wstring desktop = L"TitleBar" + std::to_wstring(GetCurrentProcessId()) + L"n" + std::to_wstring(++made);
  return {{"the display", WindowPlace{L"", Directory}}, {"a virtual desktop", WindowPlace{desktop, Directory}}};
}

std::string Hex(std::uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "%06x", c);
  return text;
}

// The frame around the client area is the same border on every side: no caption above it.
void ExpectNoSystemCaption(HWND Window) {
  RECT window{}, client{};
  GetWindowRect(Window, &window);
  GetClientRect(Window, &client);
  POINT origin{0, 0};
  ClientToScreen(Window, &origin);
  const int border = (window.right - window.left - client.right) / 2;
  EXPECT_GT(border, 0);
  EXPECT_EQ(origin.x, window.left + border);
  EXPECT_EQ(origin.y, window.top + border) << "the client area starts " << origin.y - window.top << " pixels down";
  EXPECT_EQ(window.bottom - window.top, client.bottom + 2 * border);
}

// The screenshot's row 2 pixels below the frame's top edge, where a system caption would lie,
// across the middle half of the window: the title bar's own colour when every pixel is Colour.
// (Wine's frame is 3 pixels wide: the window's own rows 0 to 2 are the frame in every theme.)
void ExpectTitleBarRow(const WizardWindow& Window, std::uint32_t Colour) {
  const Screenshot shot = Window.WindowShot();
  ASSERT_TRUE(shot.Valid());
  RECT client{};
  GetClientRect(Window.Window(), &client);
  const int row = (shot.Width - client.right) / 2 + 2, from = shot.Width / 4, to = shot.Width * 3 / 4;
  const int matching = shot.Count(from, row, to - from, 1, [&](std::uint32_t c) { return c == Colour; });
  EXPECT_EQ(matching, to - from) << "row " << row << " is " << Hex(shot.Pixel(shot.Width / 2, row))
                                 << ", the title bar " << Hex(Colour);
}

// The title-bar panels among the window's direct children that show.
std::vector<RECT> TitleBarPanels(const WizardWindow& Window) {
  struct Search {
    HWND Top;
    std::vector<RECT> Found;
  } search{Window.Window(), {}};
  Window.OnDesktop([&] {
  EnumChildWindows(
      Window.Window(),
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t cls[64] = {};
        GetClassNameW(child, cls, 64);
        if (GetAncestor(child, GA_PARENT) != s->Top || !IsWindowVisible(child) || std::wstring(cls) != L"PlatformTitleBar")
          return TRUE;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, s->Top, reinterpret_cast<POINT*>(&r), 2);
        s->Found.push_back(r);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  });
  return search.Found;
}

// The form's colour: a plain spot between the cover and the pages.
std::uint32_t FormColour(const Screenshot& Shot) { return Shot.Pixel(240, 400); }

// The title strip right of the caption and left of the close box, all in one colour.
bool StripIs(const Screenshot& Shot, std::uint32_t Colour) {
  const int w = 300, h = wz::kTitleBarHeight - 4;
  return Shot.Count(300, 2, w, h, [&](std::uint32_t c) { return c == Colour; }) == w * h;
}

// Where a screenshot is kept, for a look at what the test saw.
std::wstring ShotPath(const std::wstring& Name) {
  const std::wstring folder = BinPath(L"") + L"..\\screens";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder + L"\\" + Name + L".png";
}

}  // namespace

TEST(TitleBar, TheWizardShowsOneTitleBarInItsDesignedLayoutAndItsCloseBoxEndsTheProgram) {
  test::UserValue light(kPersonalize, L"AppsUseLightTheme");
  for (const auto& [where, place] : Places()) {
    for (const Theme& theme : kThemes) {
      SCOPED_TRACE(where + ", " + theme.Name);
      light.Set(theme.Dark ? 0 : 1);
      SampleInstallation app;
      ASSERT_TRUE(app.Created()) << app.ToolOutput();
      WizardWindow wizard(L"-r \"" + app.Report() + L"\"", app.Name() + L" Uninstaller", L"", place);
      ASSERT_TRUE(wizard.Opened());
      ASSERT_TRUE(wizard.WaitForPage(1));

      ExpectNoSystemCaption(wizard.Window());
      RECT client{};
      GetClientRect(wizard.Window(), &client);
      EXPECT_EQ(client.right, wz::kClientSize.cx);
      EXPECT_EQ(client.bottom, wz::kClientSize.cy);
      const std::vector<RECT> panels = TitleBarPanels(wizard);
      ASSERT_EQ(panels.size(), 1u);
      const RECT designed{0, 0, wz::kClientSize.cx, wz::kTitleBarHeight};
      EXPECT_TRUE(EqualRect(&panels[0], &designed)) << "the panel is " << panels[0].right << " x " << panels[0].bottom;
      EXPECT_EQ(wizard.ChildAt((wz::kCover.left + wz::kCover.right) / 2, wz::kCover.top + 1),
                wizard.ChildAt((wz::kCover.left + wz::kCover.right) / 2, wz::kCover.bottom - 1));
      EXPECT_EQ(wizard.VisibleNavigationButtons(), 1);

      Screenshot shot = wizard.Shot();
      const std::uint32_t form = FormColour(shot);
      EXPECT_TRUE(StripIs(shot, form)) << "the title strip is " << Hex(shot.Pixel(400, 11)) << ", the form " << Hex(form);
      ExpectTitleBarRow(wizard, form);

      // A live switch to the other theme and back: the strip ends in the page's colour each time.
      for (const bool dark : {!theme.Dark, theme.Dark}) {
        light.Set(dark ? 0 : 1);
        std::uint32_t now = 0;
        EXPECT_TRUE(PollUntil(
            [&] {
              shot = wizard.Shot();
              now = FormColour(shot);
              return (now != form) == (dark != theme.Dark) && StripIs(shot, now);
            },
            std::string("the title strip in the page's colour after the switch to ") + (dark ? "dark" : "light"), 5000))
            << "the strip " << Hex(shot.Pixel(400, 11)) << ", the form " << Hex(now);
      }
      wizard.SaveShot(ShotPath(platform::FromUtf8(theme.Name) + (place.Desktop.empty() ? L"-display" : L"") + L"-page1"));

      // The close box: the right-most 46 pixels of the title bar.
      wizard.Click(wz::kClientSize.cx - 23, wz::kTitleBarHeight / 2);
      EXPECT_TRUE(wizard.WaitForExit(kWaitMs)) << "the close box did not end the program";
    }
  }
}

// Whether the dialog's OK button shows in the screenshot: its accent fill at the bottom right.
bool OkButtonShown(const Screenshot& Shot) {
  const auto accent = [](std::uint32_t c) {
    const int r = c & 0xFF, b = (c >> 16) & 0xFF;
    return b > r + 60;
  };
  return Shot.Valid() && Shot.Count(Shot.Width - 110, Shot.Height - 40, 100, 35, accent) > 1000;
}

// The colours of the text's pixels in the message's area (left of the middle, between the
// title bar and the footer), the form's own colour left out.
std::set<std::uint32_t> TextColours(const Screenshot& Shot) {
  std::set<std::uint32_t> colours;
  const std::uint32_t form = Shot.Pixel(4, 30);
  for (int y = wz::kTitleBarHeight + 4; y < Shot.Height - 50; ++y)
    for (int x = 8; x < Shot.Width / 2; ++x)
      if (Shot.Pixel(x, y) != form) colours.insert(Shot.Pixel(x, y));
  return colours;
}

TEST(TitleBar, TheDialogShowsItsOwnTitleBarInBothThemes) {
  test::UserValue light(kPersonalize, L"AppsUseLightTheme");
  const TempFolder empty(L"dialog");
  for (const auto& [where, place] : Places(empty.Path())) {
    for (const Theme& theme : kThemes) {
      SCOPED_TRACE(where + ", " + theme.Name);
      light.Set(theme.Dark ? 0 : 1);
      // Without a report the uninstaller says so in its dialog, whose title names its window.
      WizardWindow dialog(L"-r \"" + (empty / L"missing.ini") + L"\"", L"Error", L"", place);
      ASSERT_TRUE(dialog.Opened());
      Screenshot shot;
      ASSERT_TRUE(PollUntil([&] { return OkButtonShown(shot = dialog.Shot()); }, "the dialog painted, its OK button shown"));
      wchar_t title[64] = {};
      GetWindowTextW(dialog.Window(), title, 64);
      EXPECT_EQ(std::wstring(title), L"Error");
      ExpectNoSystemCaption(dialog.Window());
      ExpectTitleBarRow(dialog, shot.Pixel(4, 30));
      // The text is smoothed as the wizard's is: shades between the text's colour and the
      // form's along the glyphs' edges, not one colour.
      EXPECT_GT(TextColours(shot).size(), 2u) << "the dialog's text is not anti-aliased";
      dialog.SaveShot(ShotPath(platform::FromUtf8(theme.Name) + (place.Desktop.empty() ? L"-display" : L"") + L"-dialog"));
    }
  }
}

TEST(TitleBar, ThePagesInAVirtualDesktopInBothThemes) {
  test::UserValue light(kPersonalize, L"AppsUseLightTheme");
  for (const Theme& theme : kThemes) {
    SCOPED_TRACE(theme.Name);
    light.Set(theme.Dark ? 0 : 1);
    const std::wstring prefix = platform::FromUtf8(theme.Name) + L"-page";
    // A run that succeeds shows pages 1, 3 and 4; one whose shortcut cannot go ends on page 5;
    // one while the application runs stops on page 2.
    enum class Run { Succeeds, Fails, Blocked };
    for (const Run run : {Run::Succeeds, Run::Fails, Run::Blocked}) {
      SampleInstallation app;
      ASSERT_TRUE(app.Created()) << app.ToolOutput();
      if (run == Run::Fails) {
        ASSERT_TRUE(SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_READONLY));
      }
      std::unique_ptr<RunningApplication> running;
      if (run == Run::Blocked) {
        running = std::make_unique<RunningApplication>(app.InstallPath(), app.Name() + L".exe");
        ASSERT_TRUE(running->Started());
      }
      WizardWindow wizard(L"-r \"" + app.Report() + L"\"", app.Name() + L" Uninstaller", L"", Places()[1].second);
      ASSERT_TRUE(wizard.Opened());
      ASSERT_TRUE(wizard.WaitForPage(1));
      ExpectNoSystemCaption(wizard.Window());
      if (run == Run::Succeeds) wizard.SaveShot(ShotPath(prefix + L"1"));
      wizard.Click(WizardWindow::NavigationButton().x, WizardWindow::NavigationButton().y);
      if (run == Run::Succeeds) {
        ASSERT_TRUE(wizard.WaitForPage(3, kWaitMs, 1));
        wizard.SaveShot(ShotPath(prefix + L"3"));
      }
      const int last = run == Run::Succeeds ? 4 : run == Run::Fails ? 5 : 2;
      ASSERT_TRUE(wizard.WaitForPage(last));
      wizard.SaveShot(ShotPath(prefix + std::to_wstring(last)));
      if (run == Run::Fails) SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
}
