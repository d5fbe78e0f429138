#pragma once
// Placing pictures by draw mode, fitting a font to a box, text in a rectangle with the
// library's own word wrap, and a plain outline.
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.hpp"
#include "vela/foundation/DrawModes.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

// The rectangles Graphic takes in Rect by DrawMode; a missing or empty graphic leaves Rects.
void GetDrawModeRects(const TRect& Rect, const platform::TGraphic* Graphic, TDrawMode DrawMode, int Inset,
                      std::vector<TRect>& Rects);
void DrawGraphicInMode(platform::TCanvas& Canvas, const TRect& Rect, platform::TGraphic* Graphic, TDrawMode DrawMode,
                       int Inset);
// The font height (negative: pixels) at which Text just fits MaxWidth x MaxHeight; the
// canvas font keeps it. 0 for an empty text, the font untouched.
int GetMaxFontHeight(platform::TCanvas& Canvas, const std::wstring& Text, int MaxWidth, int MaxHeight);
// How a text's mnemonic marks ("&U") draw: Plain as the system's text drawing has them
// (measured with the "&", always underlined); Hidden and Shown measure the text as it reads
// and underline the accelerator only when Shown (once the keyboard is used, as Windows does).
enum class FXMnemonics : std::uint8_t { Plain, Hidden, Shown };
// Text in Rect (shrunk by Inset) in the canvas's font and colour. Without WordWrap one line,
// cut at the rectangle; with it (or with Auto and a text too wide) the library's own wrap.
// Ampersands mark mnemonics.
void DrawTextRect(platform::TCanvas& Canvas, TRect Rect, const std::wstring& Text, FXTextFlags Flags, int Inset,
                  FXMnemonics Mnemonics = FXMnemonics::Plain);
// An outline Thickness wide inside Rect's size, at the canvas origin, with the canvas brush inside.
void DrawBorderRect(platform::TCanvas& Canvas, const TRect& Rect, TColor Color, int Roundness, std::uint8_t Thickness);

// The blur material's entry to the fast blur of BlurFunctions.
namespace Graphics {
void FastBlur(platform::TBitmap& Bitmap, int Downscale, bool GdipScaling, double Radius);
}

}  // namespace vela
