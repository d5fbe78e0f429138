// The blur material on a real screen: the enlarged cut-out matches the whole enlargement,
// the wallpaper and screenshot rebuild rules, the plain background of None, the tint by
// theme, and a cut-out that follows the control across a pattern on the screen.
#include "vela/blur/BlurMaterial.hpp"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdlib>
#include <thread>

#include "platform/ui/Form.hpp"
#include "platform/ui/Screen.hpp"
#include "tests/support/Waits.hpp"
#include "tests/support/TestSupport.hpp"
#include "vela/blur/BlurFunctions.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {
namespace {

using platform::TBitmap;

// Picks one channel by bit offset. TColor keeps red in the lowest byte, so 0 is red, 8 green and
// 16 blue: 0x336699 gives 0x99 at shift 0 and 0x33 at shift 16.
int Channel(TColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
// Takes the largest single-channel difference, not the sum, so a tolerance applies to red, green
// and blue separately.
int MaxChannelDifference(TColor a, TColor b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
  return d;
}

// A picture with detail at every scale, so that a misplaced sample shows.
void FillPattern(TBitmap& b, int Width, int Height) {
  // The format must be fixed before the rows are written: the loop below stores exactly three
  // bytes per pixel, in the order blue, green, red.
  b.SetPixelFormat(platform::TPixelFormat::pf24bit);
  b.SetSize(Width, Height);
  for (int y = 0; y < Height; ++y) {
    auto* row = static_cast<std::uint8_t*>(b.GetScanLine(y));
    for (int x = 0; x < Width; ++x) {
      row[3 * x] = static_cast<std::uint8_t>((x * 7 + y * 3) & 0xFF);
      // A checkerboard of 40-pixel cells gives hard edges: at (40, 0) the cell sum is 1, so 230;
      // at (40, 40) it is 2, so 20. The blue ramp above changes with each pixel, and the red
      // product below varies with both coordinates.
      row[3 * x + 1] = static_cast<std::uint8_t>(((x / 40 + y / 40) & 1) ? 230 : 20);
      row[3 * x + 2] = static_cast<std::uint8_t>((x * y / 97) & 0xFF);
    }
  }
}

TEST(BlurCutOut, EnlargingOnlyAPartGivesTheWholeEnlargementsPixels) {
  TBitmap original;
  FillPattern(original, 1920, 1080);
  TBitmap whole;
  // FastBlur changes its bitmap in place, so it works on a copy; the untouched original is still
  // needed for ShrinkAndBlur.
  whole.Assign(original);
  FastBlur(whole, 8, false, 3);
  TBitmap small;
  ShrinkAndBlur(original, 8, false, 3, small);
  EXPECT_EQ(small.GetWidth(), 240);
  EXPECT_EQ(small.GetHeight(), 135);

  // Most offsets are deliberately no multiple of the shrink factor 8: 333 is 41 * 8 + 5 and 1001
  // is 125 * 8 + 1. Such a cut-out starts between two samples of the small picture, where a
  // rounding error in the start position would show.
  struct Case {
    const char* where;
    TRect part;
  } cases[] = {
      {"top left corner", platform::Bounds(0, 0, 215, 81)},
      {"inside, odd offsets", platform::Bounds(333, 517, 215, 200)},
      {"right and bottom edges", platform::Bounds(1920 - 215, 1080 - 81, 215, 81)},
      {"one pixel", platform::Bounds(1001, 2, 1, 1)},
  };
  for (const Case& c : cases) {
    TBitmap cut(c.part.Width(), c.part.Height());
    cut.SetPixelFormat(platform::TPixelFormat::pf24bit);
    // The canvas is only as large as the part, so its pixel (0, 0) stands for (Left, Top) of the
    // whole enlargement; the comparison below adds that offset back.
    EnlargeBlurredPart(small, 1920, 1080, c.part, cut.GetCanvas());
    int worst = 0;
    for (int y = 0; y < c.part.Height(); ++y)
      for (int x = 0; x < c.part.Width(); ++x)
        worst = std::max(worst, MaxChannelDifference(cut.GetCanvas().GetPixel(x, y),
                                                     whole.GetCanvas().GetPixel(c.part.Left + x, c.part.Top + y)));
    EXPECT_LE(worst, 2) << c.where;
  }
}

// The wallpaper rules, first in this program: no other test here rebuilds the wallpaper.
TEST(FXBlurMaterial, AMissingWallpaperFileIsSizeMinusOneAndRebuildsOnce) {
  const std::wstring path = GetWallpaperPath();
  // The test expects the size of a missing file, and later writes and deletes a file at this very
  // path. Skipping keeps a wallpaper that already exists from being overwritten.
  if (testing_support::Exists(path)) GTEST_SKIP() << "the prefix has a wallpaper file";
  EXPECT_NE(path.find(L"\\AppData\\Roaming\\Microsoft\\Windows\\Themes\\Transcoded"), std::wstring::npos);
  EXPECT_EQ(GetCurrentWallpaperSize(), -1);
  // Zero is the value before any rebuild. It differs from the -1 of a missing file, so the first
  // synchronisation still sees a change and builds the images.
  EXPECT_EQ(FXBlurImages::StoredWallpaperSize(), 0);

  FXBlurMaterial glass(nullptr);
  EXPECT_EQ(glass.GetVersion(), FXBlurVersion::WallpaperBlurred);
  // The counter is shared by all materials and keeps running across tests, so only differences
  // from this value mean anything.
  const unsigned before = FXBlurImages::RebuildCount();
  glass.SyncroniseImage();
  EXPECT_EQ(FXBlurImages::RebuildCount(), before + 1);
  EXPECT_EQ(FXBlurImages::StoredWallpaperSize(), -1);
  EXPECT_TRUE(FXBlurImages::Ready(FXBlurVersion::WallpaperBlurred));
  EXPECT_TRUE(FXBlurImages::Ready(FXBlurVersion::Wallpaper));
  glass.SyncroniseImage();
  // One rebuild made both wallpaper images ready, so changing between the two versions must not
  // cost another one.
  glass.SetVersion(FXBlurVersion::Wallpaper);
  glass.SyncroniseImage();
  EXPECT_EQ(FXBlurImages::RebuildCount(), before + 1);

  // Once the file exists, its size differs from the stored one.
  const std::wstring folder = path.substr(0, path.rfind(L'\\'));
  ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  // The content is no picture at all; the rule under test looks at the file's size in bytes, here
  // 1234 against the stored -1.
  testing_support::WriteTextFile(path, std::string(1234, 'w'));
  EXPECT_EQ(GetCurrentWallpaperSize(), 1234);
  glass.SyncroniseImage();
  ::DeleteFileW(path.c_str());
  EXPECT_EQ(FXBlurImages::RebuildCount(), before + 2);
  EXPECT_EQ(FXBlurImages::StoredWallpaperSize(), 1234);
}

TEST(FXBlurMaterial, TwoScreenshotSynchronisationsWithinASecondRebuildOnce) {
  FXBlurMaterial glass(nullptr);
  glass.SetVersion(FXBlurVersion::Screenshot);
  // Waits out the one-second limit left by a rebuild in an earlier test, which could otherwise
  // swallow the first synchronisation here. It returns at once if that time has already passed.
  std::this_thread::sleep_until(FXBlurImages::LastRebuildTime() + std::chrono::milliseconds(1050));
  const unsigned before = FXBlurImages::RebuildCount();
  glass.SyncroniseImage();
  glass.SyncroniseImage();
  EXPECT_EQ(FXBlurImages::RebuildCount(), before + 1);
  EXPECT_TRUE(FXBlurImages::Ready(FXBlurVersion::Screenshot));
  // The pause starts after both calls, so more than a second has surely gone by since the counted
  // rebuild.
  std::this_thread::sleep_for(std::chrono::milliseconds(1050));
  glass.SyncroniseImage();
  EXPECT_EQ(FXBlurImages::RebuildCount(), before + 2);
}

// Top-most windows on the screen: red at Left, blue 200 pixels to its right.
struct PatternWindow {
  platform::TForm Red{nullptr}, Blue{nullptr};
  PatternWindow(int Left, int Top) {
    Place(Red, Left, Top, 0x0000FF);
    // The forms are 200 wide and therefore touch: with Left 100, red covers x from 100 to 299 and
    // blue from 300 to 499.
    Place(Blue, Left + 200, Top, 0xFF0000);
    // Lets the windows appear and paint before a test captures the screen.
    testing_support::PumpFor(200);
  }
  static void Place(platform::TForm& Form, int Left, int Top, TColor Color) {
    Form.SetBorderStyle(platform::TFormBorderStyle::bsNone);
    Form.SetPosition(platform::TPosition::poDesigned);
    Form.SetBounds(Left, Top, 200, 200);
    Form.SetColor(Color);
    Form.Show();
    ::SetWindowPos(Form.GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Form.Update();
  }
};

// A hidden form holding a material: its cut-out is where the form would be.
struct GlassOnForm {
  platform::TForm Form{nullptr};
  // Owned by Form, which is passed to its constructor, and freed with it; do not delete it
  // separately.
  FXBlurMaterial* Glass;
  GlassOnForm(int Left, int Top, FXBlurVersion Version) {
    Form.SetBorderStyle(platform::TFormBorderStyle::bsNone);
    Form.SetPosition(platform::TPosition::poDesigned);
    Form.SetBounds(Left, Top, 60, 40);
    Glass = new FXBlurMaterial(&Form);
    Glass->SetVersion(Version);
    Glass->SetBounds(0, 0, 60, 40);
    Glass->SetParent(&Form);
    // Creates the window without showing it, so the form never covers the pattern that is being
    // captured.
    Form.HandleNeeded();
  }
  TColor Centre() { return Glass->GetBuffer().GetCanvas().GetPixel(30, 20); }
};

TEST(FXBlurMaterial, TheCutOutFollowsTheControlAndTheTintFollowsTheTheme) {
  // With no buffer the call returns the length needed, or 0 when the variable does not exist, so
  // this skips when DISPLAY is unset.
  if (!::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0)) GTEST_SKIP() << "no X display";
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceDark);
  PatternWindow pattern(100, 120);
  GlassOnForm glass(150, 200, FXBlurVersion::Screenshot);  // over the red half
  // Rebuilds directly instead of synchronising, because the one-second limit could leave a
  // screenshot taken before the pattern was shown.
  glass.Glass->RebuildImage();
  glass.Glass->SetEnableTinting(false);
  glass.Glass->Invalidate();
  const TColor red = glass.Centre();
  EXPECT_GT(Channel(red, 0), 200) << std::hex << red;
  EXPECT_LT(Channel(red, 16), 40) << std::hex << red;

  glass.Form.SetLeft(360);  // over the blue half
  // No Invalidate follows: this call alone must bring the buffer to the new position.
  glass.Glass->FormMoveSync();
  const TColor blue = glass.Centre();
  EXPECT_GT(Channel(blue, 16), 200) << std::hex << blue;
  EXPECT_LT(Channel(blue, 0), 40) << std::hex << blue;

  // Dark: black at DarkTintOpacity over the image; light: white at WhiteTintOpacity.
  struct Case {
    FXDarkSetting theme;
    // Computed from the blue actually measured, not from an ideal 255. A measured 240 gives 240 *
    // 180 / 255 = 169 in dark and 240 + 15 * 200 / 255 = 251 in light.
    int expectedBlue;
  } cases[] = {{FXDarkSetting::ForceDark, Channel(blue, 16) * (255 - 75) / 255},
               {FXDarkSetting::ForceLight, Channel(blue, 16) + (255 - Channel(blue, 16)) * 200 / 255}};
  for (const Case& c : cases) {
    ThemeManager->SetDarkThemeMode(c.theme);
    glass.Glass->UpdateTheme(false);  // rebuilds: the pattern is still there
    glass.Glass->SetEnableTinting(true);
    glass.Glass->Invalidate();
    EXPECT_NEAR(Channel(glass.Centre(), 16), c.expectedBlue, 4) << static_cast<int>(c.theme);
    glass.Glass->SetEnableTinting(false);
  }
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
}

TEST(FXBlurMaterial, NoneAndMissingImagesShowOnlyTheBackground) {
  struct Case {
    FXDarkSetting theme;
    TColor background;
  } cases[] = {{FXDarkSetting::ForceDark, 0x000000}, {FXDarkSetting::ForceLight, 0xFFFFFF}};
  for (const Case& c : cases) {
    ThemeManager->SetDarkThemeMode(c.theme);
    GlassOnForm glass(150, 200, FXBlurVersion::None);
    int paints = 0;
    glass.Glass->OnPaint = [&](platform::TObject*) { ++paints; };
    glass.Glass->Invalidate();
    // The count is read without pumping messages, so Invalidate has to repaint the buffer before
    // it returns, and exactly once.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(glass.Centre(), c.background);  // no tint over it
    EXPECT_EQ(glass.Glass->GetBuffer().GetCanvas().GetPixel(0, 0), c.background);
  }
  // Custom colours give the background for the theme.
  GlassOnForm custom(150, 200, FXBlurVersion::None);
  FXColorSets colors(false);
  colors.SetEnabled(true);
  colors.SetLightBackGround(0x336699);
  colors.SetDarkBackGround(0x112233);
  // The loop above ended with the light theme, so the light background 0x336699 is the one
  // expected, not the dark one.
  custom.Glass->SetCustomColors(&colors);
  custom.Glass->Invalidate();
  EXPECT_EQ(custom.Centre(), 0x336699u);
  ThemeManager->SetDarkThemeMode(FXDarkSetting::ForceLight);
}

}  // namespace
}  // namespace vela
