#include "platform/graphics/Font.hpp"

#include <algorithm>

#include "platform/core/ClassBuilder.hpp"
#include "platform/core/Errors.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TGraphicsObject) {}

PLATFORM_CLASS_INFO(TFont) {
  c.Property(L"Name", &TFont::GetName, &TFont::SetName, std::wstring(L"Segoe UI"));
  c.Property(L"Height", &TFont::GetHeight, &TFont::SetHeight, -12);
  c.Property(L"Size", &TFont::GetSize, &TFont::SetSize, 9);
  c.Property(L"Style", &TFont::GetStyle, &TFont::SetStyle);
  c.Color(L"Color", &TFont::GetColor, &TFont::SetColor, clWindowText);
  c.Property(L"Quality", &TFont::GetQuality, &TFont::SetQuality, TFontQuality::fqDefault);
}

void TFont::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TFont*>(Source)) return Assign(*source);
  TGraphicsObject::Assign(Source);
}

void TFont::Assign(const TFont& source) {
  if (&source == this) return;
  if (name_ == source.name_ && height_ == source.height_ && pixelsPerInch_ == source.pixelsPerInch_ &&
      style_ == source.style_ && color_ == source.color_ && quality_ == source.quality_)
    return;
  name_ = source.name_;
  height_ = source.height_;
  pixelsPerInch_ = source.pixelsPerInch_;
  style_ = source.style_;
  color_ = source.color_;
  quality_ = source.quality_;
  Changed();
}

void TFont::SetName(const std::wstring& value) {
  if (value.empty() || value == name_) return;
  name_ = value;
  Changed();
}

void TFont::SetHeight(int value) {
  if (value == height_) return;
  height_ = value;
  Changed();
}

int TFont::GetSize() const { return -::MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int points) { SetHeight(-::MulDiv(points, pixelsPerInch_, 72)); }

void TFont::SetPixelsPerInch(int value) {
  if (value <= 0 || value == pixelsPerInch_) return;
  pixelsPerInch_ = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  // The colour is the canvas's text colour, not part of the GDI font.
  if (value == color_) return;
  color_ = value;
  Changed(false);
}

void TFont::SetQuality(TFontQuality value) {
  if (value == quality_) return;
  quality_ = value;
  Changed();
}

LOGFONTW TFont::LogFont() const {
  static constexpr BYTE kQuality[] = {DEFAULT_QUALITY,     DRAFT_QUALITY,        PROOF_QUALITY,
                                      NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY, CLEARTYPE_QUALITY,
                                      CLEARTYPE_NATURAL_QUALITY};
  LOGFONTW lf{};
  lf.lfHeight = height_;
  lf.lfWeight = style_.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style_.Contains(TFontStyle::fsItalic);
  lf.lfUnderline = style_.Contains(TFontStyle::fsUnderline);
  lf.lfStrikeOut = style_.Contains(TFontStyle::fsStrikeOut);
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = kQuality[static_cast<int>(quality_)];
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  const size_t n = std::min(name_.size(), size_t{LF_FACESIZE - 1});
  std::copy_n(name_.data(), n, lf.lfFaceName);
  return lf;
}

HFONT TFont::GetHandle() {
  if (TakeStale()) handle_.reset();
  if (!handle_) {
    const LOGFONTW lf = LogFont();
    handle_.reset(::CreateFontIndirectW(&lf));
    if (!handle_) throw EGraphicError(L"Cannot create the font " + name_);
  }
  return handle_.get();
}

}  // namespace platform
