#include "platform/graphics/Canvas.hpp"

#include "platform/core/Errors.hpp"
#include "platform/graphics/Graphic.hpp"

namespace platform {

namespace {
RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }
}  // namespace

UINT TextFormatFlags(TTextFormat f) {
  using F = TTextFormats;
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
  font_.OnChange = [this](TObject*) {
    if (selected_ & kFont) Deselect();
  };
  pen_.OnChange = [this](TObject*) {
    if (selected_ & kPen) Deselect();
  };
  brush_.OnChange = [this](TObject*) {
    if (selected_ & kBrush) Deselect();
  };
}

TCanvas::~TCanvas() { Deselect(); }

HDC TCanvas::GetHandle() {
  if (!dc_) CreateHandle();
  if (!dc_) throw EGraphicError(L"Canvas does not allow drawing");
  return dc_;
}

void TCanvas::SetHandle(HDC handle) {
  if (handle == dc_) return;
  Deselect();
  dc_ = handle;
  penPos_ = {};
}

void TCanvas::ReleaseHandle() { SetHandle(nullptr); }

void TCanvas::Deselect() {
  if (dc_ && selected_) {
    if (oldFont_) ::SelectObject(dc_, oldFont_);
    if (oldPen_) ::SelectObject(dc_, oldPen_);
    if (oldBrush_) ::SelectObject(dc_, oldBrush_);
  }
  oldFont_ = oldPen_ = oldBrush_ = nullptr;
  selected_ = 0;
}

HDC TCanvas::Require(unsigned need) {
  HDC dc = GetHandle();
  if ((need & kFont) && !(selected_ & kFont)) {
    HGDIOBJ old = ::SelectObject(dc, font_.GetHandle());
    if (!oldFont_) oldFont_ = old;
    ::SetTextColor(dc, ColorToRGB(font_.GetColor()));
    selected_ |= kFont;
  }
  if ((need & kPen) && !(selected_ & kPen)) {
    HGDIOBJ old = ::SelectObject(dc, pen_.GetHandle());
    if (!oldPen_) oldPen_ = old;
    selected_ |= kPen;
  }
  if ((need & kBrush) && !(selected_ & kBrush)) {
    HGDIOBJ old = ::SelectObject(dc, brush_.GetHandle());
    if (!oldBrush_) oldBrush_ = old;
    selected_ |= kBrush;
  }
  if (need & (kBrush | kFont)) {
    // Hatch gaps and text backgrounds follow the brush, as the framework's users expect.
    if (brush_.GetStyle() == TBrushStyle::bsClear) {
      ::SetBkMode(dc, TRANSPARENT);
    } else {
      ::SetBkMode(dc, OPAQUE);
      ::SetBkColor(dc, ColorToRGB(brush_.GetColor()));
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
  if (brush_.GetStyle() != TBrushStyle::bsClear) ::FillRect(dc, &r, brush_.GetHandle());
  Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
  Changing();
  HDC dc = Require(kBrush);
  const RECT r = ToRECT(rect);
  ::FrameRect(dc, &r, brush_.GetHandle());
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

void TCanvas::MoveTo(int x, int y) {
  ::MoveToEx(GetHandle(), x, y, nullptr);
  penPos_ = {x, y};
}

void TCanvas::LineTo(int x, int y) {
  Changing();
  HDC dc = Require(kPen | kBrush);
  ::MoveToEx(dc, penPos_.X, penPos_.Y, nullptr);
  ::LineTo(dc, x, y);
  penPos_ = {x, y};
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
  penPos_ = {x + TextWidth(text), y};
  Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::wstring& text) {
  Changing();
  HDC dc = Require(kFont | kBrush);
  const RECT r = ToRECT(rect);
  const UINT opaque = brush_.GetStyle() == TBrushStyle::bsClear ? 0 : ETO_OPAQUE;
  ::ExtTextOutW(dc, x, y, ETO_CLIPPED | opaque, &r, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  Changed();
}

int TCanvas::TextRect(TRect& rect, const std::wstring& text, TTextFormat format) {
  const bool calc = format.Contains(TTextFormats::tfCalcRect);
  if (!calc) Changing();
  HDC dc = Require(kFont | kBrush);
  RECT r = ToRECT(rect);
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
    const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, dest.Left, dest.Top, dest.Width(), dest.Height(), src, source.Left, source.Top, source.Width(),
                 source.Height(), CopyMode);
    ::SetStretchBltMode(dc, oldMode);
  }
  Changed();
}

}  // namespace platform
