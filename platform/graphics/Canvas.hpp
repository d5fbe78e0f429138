#pragma once
// A drawing surface over a device context, with its own font, pen and brush that are
// selected into the context only when an operation needs them. The context is either
// borrowed (SetHandle) or made on demand by a subclass (bitmaps, controls).
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/graphics/Brush.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/core/Geometry.hpp"
#include "platform/graphics/Pen.hpp"
#include "platform/core/Set.hpp"

namespace platform {

class TGraphic;

enum class TTextFormats {
  tfBottom, tfCalcRect, tfCenter, tfEditControl, tfEndEllipsis, tfPathEllipsis, tfExpandTabs,
  tfExternalLeading, tfLeft, tfModifyString, tfNoClip, tfNoPrefix, tfRight, tfRtlReading,
  tfSingleLine, tfTop, tfVerticalCenter, tfWordBreak, tfHidePrefix, tfNoFullWidthCharBreak,
  tfPrefixOnly, tfTabStop, tfWordEllipsis, tfComposited
};
using TTextFormat = Set<TTextFormats>;
// The system's DrawText flags for a text format.
UINT TextFormatFlags(TTextFormat Format);

class TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;

  // The device context, made by the subclass on first use.
  HDC GetHandle();
  // Borrows a device context (null to let go of it); the canvas never frees a borrowed one.
  void SetHandle(HDC Handle);
  bool HandleAllocated() const { return FDC != nullptr; }

  TFont& GetFont() { return FFont; }
  TPen& GetPen() { return FPen; }
  TBrush& GetBrush() { return FBrush; }
  void SetFont(const TFont& Value) { FFont.Assign(Value); }
  void SetPen(const TPen& Value) { FPen.Assign(Value); }
  void SetBrush(const TBrush& Value) { FBrush.Assign(Value); }
  TPoint GetPenPos() const { return FPenPos; }
  void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
  // Raster operation of CopyRect (SRCCOPY unless changed).
  DWORD CopyMode = SRCCOPY;

  // Shapes: the interior with the brush, the outline with the pen.
  void FillRect(const TRect& Rect);
  void FrameRect(const TRect& Rect);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  TColor GetPixel(int X, int Y);
  void SetPixel(int X, int Y, TColor Color);

  // Text in the font's colour, on the brush's colour unless the brush is clear.
  void TextOut(int X, int Y, const std::wstring& Text);
  // Text clipped to Rect, starting at (X, Y).
  void TextRect(const TRect& Rect, int X, int Y, const std::wstring& Text);
  // Text laid out in Rect by Format; returns the text height. With tfCalcRect nothing is
  // drawn and Rect becomes the rectangle the text needs.
  int TextRect(TRect& Rect, const std::wstring& Text, TTextFormat Format);
  TSize TextExtent(const std::wstring& Text);
  int TextWidth(const std::wstring& Text) { return TextExtent(Text).cx; }
  int TextHeight(const std::wstring& Text) { return TextExtent(Text).cy; }

  // Graphics: at their natural size, blended with a constant opacity, or scaled into a rectangle.
  void Draw(int X, int Y, TGraphic& Graphic);
  void Draw(int X, int Y, TGraphic& Graphic, std::uint8_t Opacity);
  void StretchDraw(const TRect& Rect, TGraphic& Graphic);
  // Copies (scaling if the sizes differ) Source rectangle of another canvas with CopyMode.
  void CopyRect(const TRect& Dest, TCanvas& Canvas, const TRect& Source);

  // Raised around every drawing operation, so that owners can track changes of the surface.
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;
  void Changing();
  void Changed();

 protected:
  // Subclasses make (and own) their device context here, calling SetHandle.
  virtual void CreateHandle() {}
  // Deselects this canvas's objects and lets go of the device context (subclasses free it after).
  void ReleaseHandle();

 private:
  enum Need : unsigned { kFont = 1, kPen = 2, kBrush = 4 };
  HDC Require(unsigned need);
  void Deselect();

  HDC FDC = nullptr;
  TFont FFont;
  TPen FPen;
  TBrush FBrush;
  TPoint FPenPos;
  unsigned FSelected = 0;
  HGDIOBJ FOldFont = nullptr, FOldPen = nullptr, FOldBrush = nullptr;
};

}  // namespace platform
