// The wizard at the prefix's DPI (tools/high_dpi_test.sh runs this program at 120, 144 and
// 192 dpi in prefixes of their own; ctest's own run is at 96): its client area and navigation
// button lie at their designed 96-dpi bounds scaled by the DPI, and at 96 exactly there; so
// do a dialog's, a popup menu's and a form's that the system moves to another DPI; and no
// label of the wizard lacks room for its caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run/RunState.hpp"
#include "app/wizard/Uninstaller.hpp"
#include "lumo/components/CImage.hpp"
#include "platform/core/TextEncoding.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/graphics/Graphic.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/ui/Label.hpp"
#include "vela/controls/Button.hpp"
#include "vela/forms/Dialogs.hpp"
#include "vela/forms/Forms.hpp"
#include "vela/popup/PopupMenu.hpp"
#include "vela/theme/ThemeManager.hpp"
#include "tests/support/PopupItems.hpp"
#include "tests/support/SampleInstallation.hpp"
#include "tests/support/ThemeScope.hpp"
#include "tests/support/Waits.hpp"
#include "tests/support/WizardWindow.hpp"

using namespace testing_support;

namespace {

int PrefixDpi() {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS)
    return 96;
  return static_cast<int>(value);
}

int Scaled(int Value, int Dpi) { return MulDiv(Value, Dpi, 96); }

// Sizes in physical pixels, as a per-monitor aware program lays itself out (the answer is
// false where the process is aware already).
const bool kDpiAware [[maybe_unused]] = SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

}  // namespace

TEST(HighDpi, TheWizardIsItsDesignScaledByTheDpi) {
  const int dpi = PrefixDpi();
  SCOPED_TRACE(testing::Message() << dpi << " dpi");
  SampleInstallation app;
  WizardWindow wizard(app);
  ASSERT_TRUE(wizard.Opened());
  RECT client{};
  EXPECT_TRUE(PollUntil(
      [&] {
        GetClientRect(wizard.Window(), &client);
        // The form's own title bar takes the system caption's place, so the client area is
        // the whole designed size.
        return std::abs(client.right - Scaled(734, dpi)) <= 1 && std::abs(client.bottom - Scaled(461, dpi)) <= 1;
      },
      "the client area of 734 x 461 scaled"))
      << client.right << " x " << client.bottom;
  // The navigation button keeps to the bottom right corner, at its scaled size and margins.
  const int right = client.right - Scaled(8, dpi), bottom = client.bottom - Scaled(8, dpi);
  const HWND button = wizard.ChildAt(right - 10, bottom - 10);
  ASSERT_TRUE(button);
  RECT r{};
  GetWindowRect(button, &r);
  MapWindowPoints(HWND_DESKTOP, wizard.Window(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_NEAR(r.right - r.left, Scaled(140, dpi), 1);
  EXPECT_NEAR(r.bottom - r.top, Scaled(35, dpi), 1);
  EXPECT_NEAR(r.right, right, 1);
  EXPECT_NEAR(r.bottom, bottom, 1);
  // A look at what the wizard showed, once it has painted its texts.
  EXPECT_TRUE(PollUntil(
      [&] {
        const Screenshot shot = wizard.Shot();
        const auto count = [&](auto test) { return shot.Count(0, 0, shot.Width, shot.Height, test); };
        return shot.Valid() && count([](std::uint32_t c) { return (c & 0xFF) < 0x60; }) > 2000 &&
               count([](std::uint32_t c) { return (c & 0xFF) > 0xE0; }) > shot.Width * shot.Height / 4;
      },
      "the painted wizard"));
  // The one of an earlier run goes first: the wait for the new file would take the old one.
  const std::wstring shotPath = BinPath(L"") + L"..\\wizard-" + std::to_wstring(dpi) + L"dpi.png";
  DeleteFileW(shotPath.c_str());
  wizard.SaveShot(shotPath);
}

TEST(HighDpi, TheDialogIsItsDesignScaledByTheDpi) {
  const int dpi = PrefixDpi();
  SCOPED_TRACE(testing::Message() << dpi << " dpi");
  vela::FXDialog dialog;
  dialog.SetTitle(L"Error");
  dialog.SetText(L"The report is missing.");
  // The answer buttons are 28 pixels high at 96 dpi, the title font 14 points.
  int buttonHeight = 0, titleHeight = 0;
  platform::TTimer watch(nullptr);
  watch.SetInterval(20);
  watch.OnTimer = [&](platform::TObject*) {
    if (!dialog.Form || !dialog.Form->GetVisible()) return;
    for (int i = 0; i < dialog.Form->GetControlCount(); ++i)
      if (auto* b = dynamic_cast<vela::FXButton*>(dialog.Form->GetControl(i))) buttonHeight = b->GetHeight();
    titleHeight = dialog.MainPrompt->GetFont()->GetHeight();
    dialog.Form->SetModalResult(platform::mrOk);
  };
  Watchdog guard(20000, "the dialog's inspection");
  EXPECT_EQ(dialog.Execute(), platform::mrOk);
  EXPECT_NEAR(buttonHeight, Scaled(28, dpi), 1);
  platform::TFont designed;
  designed.SetSize(14);
  EXPECT_NEAR(titleHeight, Scaled(designed.GetHeight(), dpi), 1);
}

// Columns of an item's band, off its top and bottom quarter, where the menu drew anything but
// its background.
std::vector<int> InkColumns(vela::FXPopupComponent& Popup, const vela::FXPopupItem& Item, int Dpi) {
  platform::TCanvas& c = Popup.GetGlassBlur()->GetBuffer().GetCanvas();
  const platform::TColor back = Popup.GetGlassBlur()->GetDrawColors().GetBackGround();
  const auto ink = [&](platform::TColor Colour) { return Colour != back && Colour != vela::FXPopupWindow::KeyColor; };
  const platform::TRect& b = Item.GetBounds();
  std::vector<int> columns;
  // The outline lies at the edges; the see-through corners are the key colour.
  for (int x = Scaled(15, Dpi); x < Popup.GetForm()->GetWidth() - Scaled(15, Dpi); ++x)
    for (int y = b.Top + b.Height() / 4; y < b.Bottom - b.Height() / 4; ++y)
      if (ink(c.GetPixel(x, y))) {
        columns.push_back(x);
        break;
      }
  return columns;
}

TEST(HighDpi, ThePopupMenuIsItsDesignScaledByTheDpi) {
  const int dpi = PrefixDpi();
  SCOPED_TRACE(testing::Message() << dpi << " dpi");
  testing_support::ThemeScope light(vela::FXDarkSetting::ForceLight);
  vela::FXPopupMenu menu(nullptr);
  menu.SetFlatMenu(true);  // a plain background: every other pixel is ink
  menu.SetAnimationType(vela::FXAnimateSelection::Instant);
  vela::FXPopupItem* open = AddItem(menu, L"Open", L"Ctrl+O");
  AddItem(menu, L"-");
  AddItem(menu, L"Word wrap")->SetAutoCheck(true);  // a check column before every caption
  vela::FXPopupItem* recent = AddItem(menu, L"Recent");
  AddItem(*recent, L"a.txt");
  menu.SetHoverIndex(-1);
  // Sizes are read before any message runs: a window that takes the activation closes the
  // menu (its sizes stay).
  menu.PopupAtPoint({100, 100});
  ASSERT_TRUE(menu.IsOpen());
  const HWND window = menu.GetForm()->GetHandle();
  EXPECT_EQ(menu.GetForm()->GetPixelsPerInch(), dpi);
  RECT r{};
  GetWindowRect(window, &r);
  // At 96 dpi: 215 wide, the least width; 5 + 35 + 1 + 35 + 35 + 5 high.
  EXPECT_NEAR(r.right - r.left, Scaled(215, dpi), 1);
  EXPECT_NEAR(r.bottom - r.top, Scaled(116, dpi), 1);
  for (int i : {0, 2, 3}) EXPECT_NEAR(menu.GetMenuItem(i)->GetBounds().Height(), Scaled(35, dpi), 1) << i;
  EXPECT_NEAR(menu.GetForm()->GetFont()->GetHeight(), Scaled(vela::ThemeManager->GetFormFontHeight(), dpi), 1);

  // The submenu overlaps its parent by 10 pixels at 96 dpi, at its item's top.
  menu.OpenSubmenu(3);
  ASSERT_TRUE(recent->IsOpen());
  EXPECT_EQ(recent->GetForm()->GetPixelsPerInch(), dpi);
  EXPECT_NEAR(recent->GetForm()->GetLeft(), r.right - Scaled(10, dpi), 1);
  EXPECT_EQ(recent->GetForm()->GetTop(), r.top + recent->GetBounds().Top);
  EXPECT_NEAR(recent->GetForm()->GetHeight(), Scaled(5 + 35 + 5, dpi), 1);
  recent->CloseMenu(false);

  // The caption starts after the check column (55 at 96 dpi); the shortcut ends 20 before the
  // right edge.
  std::vector<int> ink;
  EXPECT_TRUE(PumpUntil(
      [&] {
        ink = InkColumns(menu, *open, dpi);
        return !ink.empty();
      },
      "the menu's painting"));
  ASSERT_FALSE(ink.empty());
  const int width = r.right - r.left;
  // The material that holds the painting is the window's size.
  EXPECT_EQ(menu.GetGlassBlur()->GetWidth(), width);
  EXPECT_EQ(menu.GetGlassBlur()->GetHeight(), r.bottom - r.top);
  EXPECT_GE(ink.front(), Scaled(55, dpi) - 1);
  EXPECT_LE(ink.front(), Scaled(55 + 5, dpi));
  EXPECT_LT(ink.back(), width - Scaled(20, dpi) + 1);
  EXPECT_GE(ink.back(), width - Scaled(24, dpi));

  // Moved to a monitor of twice the DPI, the window lays itself out again.
  RECT suggested{r.left, r.top, r.left + 2 * width, r.top + 2 * (r.bottom - r.top)};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(menu.GetForm()->GetPixelsPerInch(), 2 * dpi);
  GetWindowRect(window, &r);
  EXPECT_NEAR(r.right - r.left, Scaled(215, 2 * dpi), 1);
  EXPECT_NEAR(r.bottom - r.top, Scaled(116, 2 * dpi), 1);
  EXPECT_NEAR(open->GetBounds().Height(), Scaled(35, 2 * dpi), 1);
  EXPECT_EQ(menu.GetGlassBlur()->GetWidth(), r.right - r.left);
  menu.CloseMenu(false);
}

TEST(HighDpi, AFormTakesTheSuggestedBoundsAndScalesItsControlsOnADpiChange) {
  // A form built at 96 dpi with a navigation button in its bottom right corner, at the
  // monitor's DPI as a loaded form is.
  vela::FXForm form(nullptr);
  form.SetBorderStyle(platform::TFormBorderStyle::bsNone);
  form.SetPosition(platform::TPosition::poDesigned);
  form.SetBounds(100, 100, 400, 300);
  auto* button = new vela::FXButton(&form);
  button->SetBounds(400 - 8 - 140, 300 - 8 - 35, 140, 35);
  button->SetAnchors({platform::TAnchorKind::akRight, platform::TAnchorKind::akBottom});
  button->GetFont()->SetHeight(21);
  button->SetParent(&form);
  form.ScaleToMonitor();
  form.Show();
  const int start = form.GetPixelsPerInch();
  // The button's distance from the form's right and bottom edges.
  const auto margins = [&] {
    RECT f{}, b{};
    GetWindowRect(form.GetHandle(), &f);
    GetWindowRect(button->GetHandle(), &b);
    return POINT{f.right - b.right, f.bottom - b.bottom};
  };
  // To twice the DPI and back; the system suggests where the form goes.
  int from = start;
  for (const int dpi : {2 * start, start}) {
    SCOPED_TRACE(testing::Message() << from << " to " << dpi << " dpi");
    const POINT before = margins();
    RECT suggested{120, 110, 120 + Scaled(400, dpi), 110 + Scaled(300, dpi)};
    SendMessageW(form.GetHandle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form.GetPixelsPerInch(), dpi);
    RECT r{};
    GetWindowRect(form.GetHandle(), &r);
    EXPECT_EQ(r.left, suggested.left);
    EXPECT_EQ(r.top, suggested.top);
    EXPECT_EQ(r.right, suggested.right);
    EXPECT_EQ(r.bottom, suggested.bottom);
    GetWindowRect(button->GetHandle(), &r);
    EXPECT_NEAR(r.right - r.left, Scaled(140, dpi), 1);
    EXPECT_NEAR(r.bottom - r.top, Scaled(35, dpi), 1);
    // The margins scale from what they were (each scaling rounds on its own).
    const POINT after = margins();
    EXPECT_NEAR(after.x, MulDiv(before.x, dpi, from), 1);
    EXPECT_NEAR(after.y, MulDiv(before.y, dpi, from), 1);
    EXPECT_NEAR(button->GetFont()->GetHeight(), Scaled(21, dpi), 1);
    from = dpi;
  }
}

// The labels of Parent (and of the panels in it) that lack the room their caption needs in
// their box, as their font measures the caption (wrapped at its width when it wraps), with what
// each needs. Hidden pages are not aligned: their client areas say nothing.
void FindClippedLabels(platform::TWinControl& Parent, int& Checked, std::wstring& Clipped) {
  platform::TBitmap scratch(1, 1);
  for (int i = 0; i < Parent.GetControlCount(); ++i) {
    platform::TControl* control = Parent.GetControl(i);
    if (auto* panel = dynamic_cast<platform::TWinControl*>(control)) FindClippedLabels(*panel, Checked, Clipped);
    auto* label = dynamic_cast<platform::TCustomLabel*>(control);
    if (!label || label->GetCaption().empty()) continue;
    using F = platform::TTextFormats;
    platform::TTextFormat format{F::tfCalcRect, label->GetWordWrap() ? F::tfWordBreak : F::tfSingleLine};
    if (!label->GetShowAccelChar()) format.Include(F::tfNoPrefix);
    platform::TRect needed{0, 0, label->GetWordWrap() ? label->GetWidth() : 0, 0};
    scratch.GetCanvas().SetFont(*label->GetFont());
    scratch.GetCanvas().TextRect(needed, label->GetCaption(), format);
    ++Checked;
    if (needed.Width() > label->GetWidth() || needed.Height() > label->GetHeight())
      Clipped += label->GetName() + L" needs " + std::to_wstring(needed.Width()) + L" x " +
                 std::to_wstring(needed.Height()) + L" of " + std::to_wstring(label->GetWidth()) + L" x " +
                 std::to_wstring(label->GetHeight()) + L"; ";
  }
}

TEST(HighDpi, NoLabelOfTheWizardLacksRoomForItsCaption) {
  const int dpi = PrefixDpi();
  SCOPED_TRACE(testing::Message() << dpi << " dpi");
  app::TRunState run;
  run.Options.AppName = L"Sample App";
  // The wizard's own form from its description, laid out at the monitor's DPI as it loads, then
  // at 96 dpi, its design; with the faces set-up makes, which measure as Segoe UI does.
  app::TUninstaller wizard(nullptr, run);
  ASSERT_EQ(wizard.GetPixelsPerInch(), dpi);
  for (const int layout : {dpi, 96}) {
    SCOPED_TRACE(testing::Message() << "laid out at " << layout << " dpi");
    wizard.ScaleToDpi(layout);
    int checked = 0;
    std::wstring clipped;
    FindClippedLabels(wizard, checked, clipped);
    EXPECT_GE(checked, 15);
    EXPECT_TRUE(clipped.empty()) << platform::ToUtf8(clipped);
  }
}

TEST(HighDpi, ThePagePictureIsTheRenderingForTheDpiNeverDrawnLarger) {
  const int dpi = PrefixDpi();
  SCOPED_TRACE(testing::Message() << dpi << " dpi");
  app::TRunState run;
  run.Options.AppName = L"Sample App";
  app::TUninstaller wizard(nullptr, run);
  wizard.AfterConstruction();  // its creation sets the first page
  // The welcome page shows at once: its picture, 75 pixels at 96 dpi, comes at 1, 1.5 and 2
  // times that size; the one taken is not smaller than the picture is drawn at this DPI.
  const platform::TGraphic* picture = wizard.CImage1->GetPicture()->GetGraphic();
  ASSERT_NE(picture, nullptr);
  const int drawn = Scaled(75, dpi);
  const int expected = dpi > 144 ? 150 : dpi > 96 ? 113 : 75;
  EXPECT_EQ(picture->GetWidth(), expected);
  EXPECT_GE(picture->GetWidth(), drawn);
  EXPECT_LE(picture->GetWidth(), 2 * drawn);
}
