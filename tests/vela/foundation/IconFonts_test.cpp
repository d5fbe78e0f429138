// The icon font faces under the test prefix, which maps the Segoe icon font names onto a
// text font without icon glyphs, in a program that carries the fallback icon font (as
// uninstaller.exe does): which faces count as installed, what the theme manager names, and
// the pixels GDI and GDI+ draw with the chosen face.
#include "vela/foundation/IconFonts.hpp"

#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.hpp"
#include "vela/controls/Classes.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {
namespace {

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0x000000;
const wchar_t kFilledBox[] = L"\uE73B";

// Draws Glyph in Face on white and tells whether the middle of the 48 x 48 cell is inked.
bool MiddleInkedByGdi(const std::wstring& Face, const wchar_t* Glyph) {
  platform::TBitmap bitmap;
  bitmap.SetPixelFormat(platform::TPixelFormat::pf24bit);
  bitmap.SetSize(48, 48);
  platform::TCanvas& canvas = bitmap.GetCanvas();
  canvas.GetBrush().SetColor(kWhite);
  canvas.FillRect(TRect{0, 0, 48, 48});
  canvas.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  canvas.GetFont().SetName(Face);
  canvas.GetFont().SetHeight(-40);
  canvas.GetFont().SetColor(kBlack);
  TRect cell{0, 0, 48, 48};
  using F = platform::TTextFormats;
  canvas.TextRect(cell, Glyph, platform::TTextFormat{F::tfSingleLine, F::tfCenter, F::tfVerticalCenter});
  return canvas.GetPixel(24, 24) == kBlack;
}

TEST(IconFonts, OnlyFacesWithTheIconGlyphsCountAsInstalled) {
  struct Case {
    const wchar_t* Face;
    bool Installed;
  } cases[] = {
      {L"Segoe Fluent Icons", false},  // a text font under the name
      {L"Segoe MDL2 Assets", false},
      {L"DejaVu Sans", false},
      {L"No Such Face", false},
      {L"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsIconFontInstalled(c.Face), c.Installed) << std::wstring(c.Face);
  ASSERT_TRUE(LoadFallbackIconFont());
  EXPECT_TRUE(IsIconFontInstalled(FallbackIconFont));
}

TEST(IconFonts, TheThemeManagerNamesTheFallbackAndResolvesMissingFacesToIt) {
  EXPECT_EQ(ThemeManager->GetIconFont(), FallbackIconFont);
  EXPECT_EQ(ThemeManager->ResolveIconFont(L"Segoe Fluent Icons"), FallbackIconFont);
  EXPECT_EQ(ThemeManager->ResolveIconFont(L"Segoe MDL2 Assets"), FallbackIconFont);
  EXPECT_EQ(ThemeManager->ResolveIconFont(FallbackIconFont), FallbackIconFont);
}

TEST(IconFonts, GdiDrawsTheGlyphWithTheResolvedFaceAndNotWithTheStandIn) {
  // The stand-in has no such glyph and draws its hollow missing-glyph box.
  EXPECT_FALSE(MiddleInkedByGdi(L"Segoe Fluent Icons", kFilledBox));
  EXPECT_TRUE(MiddleInkedByGdi(ThemeManager->ResolveIconFont(L"Segoe Fluent Icons"), kFilledBox));

  // The icon selection draws with the theme manager's face.
  platform::TBitmap bitmap;
  bitmap.SetPixelFormat(platform::TPixelFormat::pf24bit);
  bitmap.SetSize(48, 48);
  bitmap.GetCanvas().GetBrush().SetColor(kWhite);
  bitmap.GetCanvas().FillRect(TRect{0, 0, 48, 48});
  bitmap.GetCanvas().GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  bitmap.GetCanvas().GetFont().SetColor(kBlack);
  FXIconSelect icon(nullptr);
  icon.SetSelectSegoe(kFilledBox);
  icon.DrawIcon(bitmap.GetCanvas(), TRect{4, 4, 44, 44});
  EXPECT_EQ(bitmap.GetCanvas().GetPixel(24, 24), kBlack);
}

TEST(IconFonts, GdiPlusDrawsTheFallbackFromItsPrivateCollection) {
  const auto family = CreateIconFontFamily(FallbackIconFont);
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(CreateIconFontFamily(L"No Such Face"), nullptr);

  Gdiplus::Bitmap bitmap(48, 48, PixelFormat24bppRGB);
  {
    Gdiplus::Graphics graphics(&bitmap);
    graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
    const Gdiplus::Font font(family.get(), 40, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const Gdiplus::SolidBrush ink(Gdiplus::Color(255, 0, 0, 0));
    // Centred in a rectangle larger than the line: Wine's GDI+ leaves out a line that does not fit whole.
    ASSERT_EQ(graphics.DrawString(kFilledBox, 1, &font, Gdiplus::RectF(-24, -24, 96, 96), &format, &ink), Gdiplus::Ok);
  }
  Gdiplus::Color middle;
  bitmap.GetPixel(24, 24, &middle);
  EXPECT_LT(middle.GetR(), 64);
}

}  // namespace
}  // namespace vela
