/*
 * Draws bitmaps and other graphics with scaling and opacity, either through GDI+ or with the
 * canvas's own methods. On the GDI+ path a graphic that is no bitmap is first converted to one,
 * then DrawBitmapGdip passes it whole to DrawBitmapPartGdip, which wraps the pixels without
 * copying them and draws. PNG conversion premultiplies alpha on these paths, because the wrapper
 * declares 32-bit pixels as premultiplied. The layered shape functions just forward to their GDI
 * counterparts.
 */
#include "vela/VarHelpers.hpp"

#include <cassert>

#include "vela/GDI.hpp"

namespace vela {

void FillRectLayered(platform::TCanvas& Canvas, const TRect& Rect, TColor Color, std::uint8_t Alpha) {
  GDIFillRect(Canvas, Rect, Color, Alpha, true);
}

void RoundRectLayered(platform::TCanvas& Canvas, const TRoundedRect& RoundedRect, Gdiplus::Brush* Brush,
                      Gdiplus::Pen* Pen) {
  GDIRoundRect(Canvas, RoundedRect, Brush, Pen, true);
}

void LineLayered(platform::TCanvas& Canvas, const TLine& Line, Gdiplus::Pen* Pen) { GDILine(Canvas, Line, Pen, true); }

std::unique_ptr<Gdiplus::Bitmap> WrapGdipBitmap(platform::TBitmap& Bitmap) {
  if (Bitmap.GetEmpty()) return nullptr;
  // GDI+ must be running before a Gdiplus object is made. The flush after it completes batched GDI
  // drawing, so that GDI+ does not read stale pixels from the shared memory.
  platform::EnsureGdiPlus();
  ::GdiFlush();
  auto* scan0 = static_cast<BYTE*>(Bitmap.GetScanLine(0));
  // Rows are stored bottom-up: from the top row they run toward lower addresses.
  const bool alpha = Bitmap.GetPixelFormat() != platform::TPixelFormat::pf24bit;
  // Four bytes a pixel need no row padding, so a 32-bit row of 100 pixels gives -400. 24-bit rows
  // are padded to a multiple of four: 101 pixels hold 303 bytes but take 304, hence BytesPerRow.
  const INT stride = alpha ? -4 * Bitmap.GetWidth() : -Bitmap.BytesPerRow();
  return std::make_unique<Gdiplus::Bitmap>(Bitmap.GetWidth(), Bitmap.GetHeight(), stride,
                                           alpha ? PixelFormat32bppPARGB : PixelFormat24bppRGB, scan0);
}

void DrawBitmapGdip(HDC DC, const TRect& Rect, platform::TBitmap& Bitmap, std::uint8_t Opacity, bool HighQuality,
                    bool TileEdges) {
  DrawBitmapPartGdip(DC, static_cast<float>(Rect.Left), static_cast<float>(Rect.Top), static_cast<float>(Rect.Width()),
                     static_cast<float>(Rect.Height()), Bitmap, 0, 0, Bitmap.GetWidth(), Bitmap.GetHeight(), Opacity,
                     HighQuality, TileEdges);
}

void DrawBitmapPartGdip(HDC DC, float X, float Y, float Width, float Height, platform::TBitmap& Bitmap, int SourceX,
                        int SourceY, int SourceWidth, int SourceHeight, std::uint8_t Opacity, bool HighQuality,
                        bool TileEdges) {
  // WrapGdipBitmap returns null for an empty bitmap, so this return keeps a null image from
  // reaching DrawImage.
  if (Bitmap.GetEmpty()) return;
  // The framework holds only device-independent 24- and 32-bit bitmaps.
  assert(Bitmap.BitsPerPixel() == 24 || Bitmap.BitsPerPixel() == 32);
  std::unique_ptr<Gdiplus::Bitmap> image = WrapGdipBitmap(Bitmap);
  Gdiplus::Graphics g(DC);
  // Samples at pixel centres; with the default offset a scaled image would sit half a source pixel
  // too far up and left.
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  g.SetInterpolationMode(HighQuality ? Gdiplus::InterpolationModeHighQuality
                                     : Gdiplus::InterpolationModeHighQualityBilinear);
  const Gdiplus::RectF dest(X, Y, Width, Height);
  Gdiplus::ImageAttributes attributes;
  // At full opacity the matrix is the identity; GDI+ would still run it over every pixel.
  if (Opacity != 255) {
    Gdiplus::ColorMatrix matrix{};
    matrix.m[0][0] = matrix.m[1][1] = matrix.m[2][2] = matrix.m[4][4] = 1.0f;
    // Only alpha is scaled, the colour rows staying at 1: Opacity 128 gives a factor of about
    // 0.502.
    matrix.m[3][3] = Opacity / 255.0f;
    attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeDefault);
  }
  // Mirrors on both axes. The colour argument has no effect here, since GDI+ uses it only in clamp
  // mode.
  if (TileEdges) attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY, Gdiplus::Color(255, 0, 0, 0), FALSE);
  g.DrawImage(image.get(), dest, static_cast<float>(SourceX), static_cast<float>(SourceY),
              static_cast<float>(SourceWidth), static_cast<float>(SourceHeight), Gdiplus::UnitPixel,
              TileEdges || Opacity != 255 ? &attributes : nullptr);
}

void GraphicToBitmap(platform::TBitmap& Bitmap, const platform::TGraphic& Graphic) {
  // Premultiplied, to match the pixel format WrapGdipBitmap declares.
  if (auto* png = dynamic_cast<const platform::TPngImage*>(&Graphic))
    PngToBitmap32(Bitmap, png, true);
  else
    Graphic.AssignTo(Bitmap);
}

void DrawGraphicGdip(platform::TCanvas& Canvas, const TRect& Rect, platform::TGraphic& Graphic, std::uint8_t Opacity,
                     bool HighQuality) {
  // A bitmap is drawn from its own pixels, so a 32-bit one must already hold premultiplied
  // colours.
  if (auto* bitmap = dynamic_cast<platform::TBitmap*>(&Graphic)) {
    DrawBitmapGdip(Canvas.GetHandle(), Rect, *bitmap, Opacity, HighQuality, false);
    return;
  }
  platform::TBitmap converted;
  GraphicToBitmap(converted, Graphic);
  DrawBitmapGdip(Canvas.GetHandle(), Rect, converted, Opacity, HighQuality, false);
}

void PngToBitmap32(platform::TBitmap& Bitmap, const platform::TPngImage* Png, bool Premultiply) {
  if (!Png || Png->GetEmpty()) {
    Bitmap.SetSize(0, 0);
    return;
  }
  if (Png->GetTransparencyMode() != platform::TPNGTransparencyMode::ptmPartial || Png->GetBitDepth() != 8) {
    Png->AssignTo(Bitmap);
    return;
  }
  // Emptying the bitmap first leaves no old pixels to convert while the alpha and pixel formats
  // change.
  Bitmap.SetSize(0, 0);
  Bitmap.SetAlphaFormat(Premultiply ? platform::TAlphaFormat::afPremultiplied : platform::TAlphaFormat::afDefined);
  Bitmap.SetPixelFormat(platform::TPixelFormat::pf32bit);
  Bitmap.SetSize(Png->GetWidth(), Png->GetHeight());
  ::GdiFlush();
  const std::uint8_t type = Png->GetColorType();
  for (int y = 0; y < Png->GetHeight(); ++y) {
    const std::uint8_t* colors = Png->GetScanline(y);
    const std::uint8_t* alphas = Png->GetAlphaScanline(y);
    auto* out = static_cast<std::uint8_t*>(Bitmap.GetScanLine(y));
    for (int x = 0; x < Png->GetWidth(); ++x, out += 4) {
      std::uint8_t b, g, r, a;
      if (type == platform::COLOR_RGBALPHA) {
        // Colour rows hold blue, green, red, so pixel 2 is read from bytes 6 to 8. Alpha comes
        // from a row of its own, and without one the pixel is opaque.
        b = colors[3 * x];
        g = colors[3 * x + 1];
        r = colors[3 * x + 2];
        a = alphas ? alphas[x] : 255;
      } else if (type == platform::COLOR_PALETTE) {
        const int index = colors[x];
        const auto& palette = Png->GetPalette();
        // An index past the palette's end gives black instead of reading outside it: index 20 with
        // 16 entries yields 0.
        const platform::TColor c = index < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(index)] : 0;
        r = static_cast<std::uint8_t>(platform::RedOf(c));
        g = static_cast<std::uint8_t>(platform::GreenOf(c));
        b = static_cast<std::uint8_t>(platform::BlueOf(c));
        a = Png->PaletteAlpha(index);
      } else {
        // One grey byte per pixel fills all three colour channels.
        r = g = b = colors[x];
        a = alphas ? alphas[x] : 255;
      }
      if (Premultiply) {
        // The product is computed as int, so it cannot overflow a byte before the division, which
        // rounds down: alpha 128 and blue 200 give 25600 / 255 = 100. The result never exceeds
        // alpha, as premultiplied pixels require.
        b = static_cast<std::uint8_t>(a * b / 255);
        g = static_cast<std::uint8_t>(a * g / 255);
        r = static_cast<std::uint8_t>(a * r / 255);
      }
      out[0] = b;
      out[1] = g;
      out[2] = r;
      out[3] = a;
    }
  }
}

void DrawGraphicPlain(platform::TCanvas& Canvas, const TRect& Rect, platform::TGraphic* Graphic, std::uint8_t Opacity) {
  if (!Graphic) return;
  // Changing and Changed bracket the drawing in each branch; the null check comes before them so
  // that the pair stays matched.
  Canvas.Changing();
  Canvas.GetHandle();
  if (Opacity == 255) {
    Canvas.StretchDraw(Rect, *Graphic);
  } else if (auto* bitmap = dynamic_cast<platform::TBitmap*>(Graphic)) {
    bitmap->DrawTransparent(Canvas, Rect, Opacity);
  } else {
    // DrawTransparent is called on a bitmap, so another kind of graphic goes through a temporary
    // one.
    platform::TBitmap converted;
    GraphicToBitmap(converted, *Graphic);
    converted.DrawTransparent(Canvas, Rect, Opacity);
  }
  Canvas.Changed();
}

}  // namespace vela
