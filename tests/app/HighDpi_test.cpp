// The wizard at the prefix's DPI (tools/high_dpi_test.sh runs this program at 120, 144 and
// 192 dpi in prefixes of their own; ctest's own run is at 96): its client area and navigation
// button lie at their designed 96-dpi bounds scaled by the DPI, and at 96 exactly there.
#include <gtest/gtest.h>

#include "platform/runtime/Timer.hpp"
#include "vela/forms/Dialogs.hpp"
#include "tests/support/SampleInstallation.hpp"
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
