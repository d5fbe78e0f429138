/*
 * Paints through GDI on a device context that is looked up at the moment of use. Operations that
 * depend on the font, pen or brush go through Require, which selects what is not yet selected and
 * records it in FSelected. Deselect puts the context's former objects back when one of the three
 * changes, the handle is replaced or the canvas is destroyed. Methods that paint directly call
 * Changing before they touch the context and Changed afterwards, while graphics are handed the
 * canvas to draw themselves.
 */
#include "platform/graphics/Canvas.hpp"

#include "platform/core/Errors.hpp"
#include "platform/graphics/Graphic.hpp"

namespace platform {

namespace {
RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }
}  // namespace

UINT TextFormatFlags(TTextFormat f) {
  using F = TTextFormats;
  // DT_LEFT and DT_TOP are zero and add no bits, and tfComposited has no entry, so it is ignored.
  // For example, tfCenter with tfSingleLine gives 0x1 | 0x20 = 0x21.
  static constexpr struct {
    F format;
    UINT flag;
  } kMap[] = {{F::tfBottom, DT_BOTTOM},
              {F::tfCalcRect, DT_CALCRECT},
              {F::tfCenter, DT_CENTER},
              {F::tfEditControl, DT_EDITCONTROL},
              {F::tfEndEllipsis, DT_END_ELLIPSIS},
              {F::tfPathEllipsis, DT_PATH_ELLIPSIS},
              {F::tfExpandTabs, DT_EXPANDTABS},
              {F::tfExternalLeading, DT_EXTERNALLEADING},
              {F::tfLeft, DT_LEFT},
              {F::tfModifyString, DT_MODIFYSTRING},
              {F::tfNoClip, DT_NOCLIP},
              {F::tfNoPrefix, DT_NOPREFIX},
              {F::tfRight, DT_RIGHT},
              {F::tfRtlReading, DT_RTLREADING},
              {F::tfSingleLine, DT_SINGLELINE},
              {F::tfTop, DT_TOP},
              {F::tfVerticalCenter, DT_VCENTER},
              {F::tfWordBreak, DT_WORDBREAK},
              {F::tfHidePrefix, DT_HIDEPREFIX},
              {F::tfNoFullWidthCharBreak, DT_NOFULLWIDTHCHARBREAK},
              {F::tfPrefixOnly, DT_PREFIXONLY},
              {F::tfTabStop, DT_TABSTOP},
              {F::tfWordEllipsis, DT_WORD_ELLIPSIS}};
  UINT flags = 0;
  for (const auto& m : kMap)
    if (f.Contains(m.format)) flags |= m.flag;
  return flags;
}

TCanvas::TCanvas() {
  // A changed object is deselected first, so that its old handle is never deleted while selected.
  FFont.OnChange = [this](TObject*) {
    if (FSelected & kFont) Deselect();
  };
  FPen.OnChange = [this](TObject*) {
    if (FSelected & kPen) Deselect();
  };
  FBrush.OnChange = [this](TObject*) {
    if (FSelected & kBrush) Deselect();
  };
}

TCanvas::~TCanvas() { Deselect(); }

HDC TCanvas::GetHandle() {
  // The base CreateHandle does nothing, so a plain canvas without a borrowed context ends in the
  // exception below.
  if (!FDC) CreateHandle();
  if (!FDC) throw EGraphicError(L"Canvas does not allow drawing");
  return FDC;
}

void TCanvas::SetHandle(HDC handle) {
  if (handle == FDC) return;
  // Must run while FDC still names the old context, since the saved objects belong to that one.
  Deselect();
  FDC = handle;
  FPenPos = {};
}

void TCanvas::ReleaseHandle() { SetHandle(nullptr); }

// Puts all three back even if only one changed; the next Require selects again just those it
// needs. The saved handles and FSelected are cleared together, so that the next selection saves
// the context's objects afresh.
void TCanvas::Deselect() {
  if (FDC && FSelected) {
    if (FOldFont) ::SelectObject(FDC, FOldFont);
    if (FOldPen) ::SelectObject(FDC, FOldPen);
    if (FOldBrush) ::SelectObject(FDC, FOldBrush);
  }
  FOldFont = FOldPen = FOldBrush = nullptr;
  FSelected = 0;
}

// Returns the context with at least the objects in need selected; those already selected are left
// alone. The text colour is set only along with the font, so a new font colour takes effect
// through the deselection that FFont.OnChange triggers. Background mode and colour are set on each
// call that needs the brush or the font.
HDC TCanvas::Require(unsigned need) {
  HDC dc = GetHandle();
  if ((need & kFont) && !(FSelected & kFont)) {
    HGDIOBJ old = ::SelectObject(dc, FFont.GetHandle());
    if (!FOldFont) FOldFont = old;
    ::SetTextColor(dc, ColorToRGB(FFont.GetColor()));
    FSelected |= kFont;
  }
  if ((need & kPen) && !(FSelected & kPen)) {
    HGDIOBJ old = ::SelectObject(dc, FPen.GetHandle());
    if (!FOldPen) FOldPen = old;
    FSelected |= kPen;
  }
  if ((need & kBrush) && !(FSelected & kBrush)) {
    HGDIOBJ old = ::SelectObject(dc, FBrush.GetHandle());
    if (!FOldBrush) FOldBrush = old;
    FSelected |= kBrush;
  }
  if (need & (kBrush | kFont)) {
    // Hatch gaps and text backgrounds follow the brush, as the framework's users expect.
    if (FBrush.GetStyle() == TBrushStyle::bsClear) {
      ::SetBkMode(dc, TRANSPARENT);
    } else {
      ::SetBkMode(dc, OPAQUE);
      ::SetBkColor(dc, ColorToRGB(FBrush.GetColor()));
    }
  }
  return dc;
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::FillRect(const TRect& rect) {
  Changing();
  HDC dc = Require(kBrush);
  const RECT r = ToRECT(rect);
  // The fill takes the brush handle directly; Require is still needed for the background colour
  // that shows in hatch gaps. A clear brush skips the fill, yet both events are raised.
  if (FBrush.GetStyle() != TBrushStyle::bsClear) ::FillRect(dc, &r, FBrush.GetHandle());
  Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
  Changing();
  HDC dc = Require(kBrush);
  const RECT r = ToRECT(rect);
  ::FrameRect(dc, &r, FBrush.GetHandle());
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  ::Rectangle(Require(kPen | kBrush), x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Changing();
  ::RoundRect(Require(kPen | kBrush), x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Changing();
  ::Ellipse(Require(kPen | kBrush), x1, y1, x2, y2);
  Changed();
}

// Paints nothing, so it raises no events, but it does need a context and may cause one to be made.
void TCanvas::MoveTo(int x, int y) {
  ::MoveToEx(GetHandle(), x, y, nullptr);
  FPenPos = {x, y};
}

void TCanvas::LineTo(int x, int y) {
  Changing();
  // The brush is asked for because GDI fills the gaps of a styled pen by the background mode and
  // colour. The start point is then set from FPenPos, which TextOut moves without moving the
  // context's own position.
  HDC dc = Require(kPen | kBrush);
  ::MoveToEx(dc, FPenPos.X, FPenPos.Y, nullptr);
  ::LineTo(dc, x, y);
  FPenPos = {x, y};
  Changed();
}

TColor TCanvas::GetPixel(int x, int y) { return static_cast<TColor>(::GetPixel(GetHandle(), x, y)); }

void TCanvas::SetPixel(int x, int y, TColor color) {
  Changing();
  ::SetPixelV(GetHandle(), x, y, ColorToRGB(color));
  Changed();
}

void TCanvas::TextOut(int x, int y, const std::wstring& text) {
  Changing();
  HDC dc = Require(kFont | kBrush);
  ::ExtTextOutW(dc, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  // Leaves the pen position at the right end of the text: a text 40 wide drawn at x = 10 leaves it
  // at 50, with y unchanged.
  FPenPos = {x + TextWidth(text), y};
  Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::wstring& text) {
  Changing();
  HDC dc = Require(kFont | kBrush);
  const RECT r = ToRECT(rect);
  // With ETO_OPAQUE the whole rectangle is filled with the background colour, not just the area
  // behind the characters; a clear brush leaves it as it was.
  const UINT opaque = FBrush.GetStyle() == TBrushStyle::bsClear ? 0 : ETO_OPAQUE;
  ::ExtTextOutW(dc, x, y, ETO_CLIPPED | opaque, &r, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  Changed();
}

int TCanvas::TextRect(TRect& rect, const std::wstring& text, TTextFormat format) {
  const bool calc = format.Contains(TTextFormats::tfCalcRect);
  if (!calc) Changing();
  HDC dc = Require(kFont | kBrush);
  RECT r = ToRECT(rect);
  // DrawTextW may write into its buffer when tfModifyString is given, so it works on a copy and
  // the caller's text stays unchanged.
  std::wstring buffer = text;
  // Ellipsis and modify-string flags may write up to four characters past the text.
  buffer.reserve(text.size() + 5);
  const int height = ::DrawTextW(dc, buffer.data(), static_cast<int>(buffer.size()), &r, TextFormatFlags(format));
  if (calc) rect = TRect{r.left, r.top, r.right, r.bottom};
  if (!calc) Changed();
  return height;
}

TSize TCanvas::TextExtent(const std::wstring& text) {
  SIZE s{};
  ::GetTextExtentPoint32W(Require(kFont), text.c_str(), static_cast<int>(text.size()), &s);
  return TSize{s.cx, s.cy};
}

void TCanvas::Draw(int x, int y, TGraphic& graphic) {
  if (graphic.GetEmpty()) return;
  graphic.Draw(*this, Bounds(x, y, graphic.GetWidth(), graphic.GetHeight()));
}

void TCanvas::Draw(int x, int y, TGraphic& graphic, std::uint8_t opacity) {
  if (graphic.GetEmpty()) return;
  graphic.DrawTransparent(*this, Bounds(x, y, graphic.GetWidth(), graphic.GetHeight()), opacity);
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic& graphic) {
  if (graphic.GetEmpty()) return;
  graphic.Draw(*this, rect);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& canvas, const TRect& source) {
  Changing();
  HDC dc = GetHandle();
  HDC src = canvas.GetHandle();
  if (dest.Width() == source.Width() && dest.Height() == source.Height()) {
    ::BitBlt(dc, dest.Left, dest.Top, dest.Width(), dest.Height(), src, source.Left, source.Top, CopyMode);
  } else {
    // The context may be borrowed, so its former stretch mode is put back after the copy.
    const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, dest.Left, dest.Top, dest.Width(), dest.Height(), src, source.Left, source.Top, source.Width(),
                 source.Height(), CopyMode);
    ::SetStretchBltMode(dc, oldMode);
  }
  Changed();
}

}  // namespace platform
