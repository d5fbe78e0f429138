/*
 * Turns draw modes, size limits and text flags into plain canvas calls. Picture and wrapped text
 * drawing first work out a list of rectangles and then draw into each in turn. The canvas is the
 * shared state: the font fit leaves its height on it and the border leaves its pen, so later
 * drawing on the same canvas sees both.
 */
#include "vela/foundation/Graphics.hpp"

#include "platform/ui/Accelerator.hpp"
#include "vela/blur/BlurFunctions.hpp"
#include "vela/foundation/TextWrap.hpp"
#include "vela/foundation/LayeredDrawing.hpp"

namespace vela {

using platform::TTextFormats;

void GetDrawModeRects(const TRect& Rect, const platform::TGraphic* Graphic, TDrawMode DrawMode, int Inset,
                      std::vector<TRect>& Rects) {
  if (!Graphic) return;
  vela::GetDrawModeRects(Rect, Graphic->GetWidth(), Graphic->GetHeight(), DrawMode, Inset, Rects);
}

void DrawGraphicInMode(platform::TCanvas& Canvas, const TRect& Rect, platform::TGraphic* Graphic, TDrawMode DrawMode,
                       int Inset) {
  // Stays empty for a null graphic, so the loop below then draws nothing.
  std::vector<TRect> rects;
  vela::GetDrawModeRects(Rect, Graphic, DrawMode, Inset, rects);
  for (const TRect& r : rects) DrawGraphicPlain(Canvas, r, Graphic, 255);
}

int GetMaxFontHeight(platform::TCanvas& Canvas, const std::wstring& Text, int MaxWidth, int MaxHeight) {
  if (Text.empty()) return 0;
  platform::TFont& font = Canvas.GetFont();
  // Bounds the growth for boxes no font could fill (a text of zero-width characters).
  constexpr int kLargest = -4096;
  // Negative heights grow away from zero, so the decrement enlarges the font; the first size
  // measured is -11.
  int height = -10;
  font.SetHeight(height);
  platform::TSize size;
  do {
    font.SetHeight(--height);
    size = Canvas.TextExtent(Text);
  } while (size.cx < MaxWidth && size.cy < MaxHeight && height > kLargest);
  // Steps back until both sides fit. If -24 was the first height to reach a limit, -23 is tried
  // next and kept if it fits. Stopping at 1 ends the search for a box that is too small for every
  // size.
  do {
    font.SetHeight(++height);
    size = Canvas.TextExtent(Text);
  } while (!(size.cx <= MaxWidth && size.cy <= MaxHeight) && height < 1);
  return height;
}

void DrawTextRect(platform::TCanvas& Canvas, TRect Rect, const std::wstring& Text, FXTextFlags Flags, int Inset,
                  FXMnemonics Mnemonics) {
  if (Inset != 0) Rect.Inflate(-Inset);
  if (Text.empty()) return;
  const bool asRead = Mnemonics != FXMnemonics::Plain;
  const FXMeasureText width = [&](const std::wstring& s) { return Canvas.TextWidth(asRead ? platform::StripAccel(s) : s); };
  const FXMeasureText height = [&](const std::wstring& s) { return Canvas.TextHeight(s); };
  // Runs after the inset, so Auto compares the text with the width that is really left for it.
  Flags = ResolveTextFlags(Text, Flags, Rect.Width(), width);
  // Hidden marks are left out of the text (the system's hide-prefix flag is not honoured
  // everywhere), which then draws as it is.
  const bool hidden = Mnemonics == FXMnemonics::Hidden;
  const auto drawn = [&](const std::wstring& s) { return hidden ? platform::StripAccel(s) : s; };
  platform::TTextFormat format;
  // Keeps an ampersand still in the stripped text from being read as a mark.
  if (hidden) format = format + TTextFormats::tfNoPrefix;
  if (Flags.Contains(FXTextFlag::Center)) format = format + TTextFormats::tfCenter;
  if (Flags.Contains(FXTextFlag::Right)) format = format + TTextFormats::tfRight;
  if (Flags.Contains(FXTextFlag::NoClip)) format = format + TTextFormats::tfNoClip;
  // The system places text vertically only in single-line mode, so these two flags are passed on
  // here; for wrapped text LayoutWrappedText has already worked them into each line's rectangle.
  if (!Flags.Contains(FXTextFlag::WordWrap)) {
    format = format + TTextFormats::tfSingleLine;
    if (Flags.Contains(FXTextFlag::VerticalCenter)) format = format + TTextFormats::tfVerticalCenter;
    if (Flags.Contains(FXTextFlag::Bottom)) format = format + TTextFormats::tfBottom;
    Canvas.TextRect(Rect, drawn(Text), format);
    return;
  }
  if (Flags.Contains(FXTextFlag::Left)) format = format + TTextFormats::tfLeft;
  for (FXTextLine& line : LayoutWrappedText(Rect, Text, Flags, FXTextMeasure{width, height}))
    Canvas.TextRect(line.Rect, drawn(line.Text), format);
}

void DrawBorderRect(platform::TCanvas& Canvas, const TRect& Rect, TColor Color, int Roundness, std::uint8_t Thickness) {
  if (Thickness == 0) return;
  platform::TPen& pen = Canvas.GetPen();
  pen.SetStyle(platform::TPenStyle::psSolid);
  pen.SetColor(Color);
  pen.SetWidth(Thickness);
  // The pen is centred on the outline, so the edges move in by half its width; right and bottom
  // are exclusive, which an even width has to allow for. Thickness 3 gives a = 1 and b = 1,
  // thickness 4 gives a = 2 and b = 1.
  const int a = Thickness / 2;
  const int b = Thickness % 2 == 0 ? a - 1 : a;
  const int right = Rect.Width() - b, bottom = Rect.Height() - b;
  if (Roundness > 0)
    Canvas.RoundRect(a, a, right, bottom, Roundness, Roundness);
  else
    Canvas.Rectangle(a, a, right, bottom);
}

namespace Graphics {
void FastBlur(platform::TBitmap& Bitmap, int Downscale, bool GdipScaling, double Radius) {
  // The vela:: is needed: without it the name would find this function first and call itself.
  vela::FastBlur(Bitmap, Downscale, GdipScaling, Radius);
}
}  // namespace Graphics

}  // namespace vela
