/*
 * Keeps a font description and turns it into a GDI font on demand. The setters and Assign ignore a
 * value that changes nothing; otherwise they store it and call Changed, which marks the handle
 * stale and raises OnChange. GetHandle later drops the stale handle and builds a new one from
 * LogFont. Colour is the exception: it raises the event but leaves the handle in use.
 */
#include "platform/graphics/Font.hpp"

#include <algorithm>

#include "platform/core/ClassBuilder.hpp"
#include "platform/core/Errors.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TGraphicsObject) {}

PLATFORM_CLASS_INFO(TFont) {
  c.Property(L"Name", &TFont::GetName, &TFont::SetName, std::wstring(L"Segoe UI"));
  c.Property(L"Height", &TFont::GetHeight, &TFont::SetHeight, -12);
  // Size and Height are two views of FHeight, so their defaults must agree: -12 at 96 pixels per
  // inch is 9 points.
  c.Property(L"Size", &TFont::GetSize, &TFont::SetSize, 9);
  c.Property(L"Style", &TFont::GetStyle, &TFont::SetStyle);
  c.Color(L"Color", &TFont::GetColor, &TFont::SetColor, clWindowText);
  c.Property(L"Quality", &TFont::GetQuality, &TFont::SetQuality, TFontQuality::fqDefault);
}

void TFont::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TFont*>(Source)) return Assign(*source);
  TGraphicsObject::Assign(Source);
}

// Compares all six fields first, so an equal source raises no event and a different one raises
// exactly one. The handle and OnChange are not copied.
void TFont::Assign(const TFont& source) {
  if (&source == this) return;
  if (FName == source.FName && FHeight == source.FHeight && FPixelsPerInch == source.FPixelsPerInch &&
      FStyle == source.FStyle && FColor == source.FColor && FQuality == source.FQuality)
    return;
  FName = source.FName;
  FHeight = source.FHeight;
  FPixelsPerInch = source.FPixelsPerInch;
  FStyle = source.FStyle;
  FColor = source.FColor;
  FQuality = source.FQuality;
  Changed();
}

void TFont::SetName(const std::wstring& value) {
  if (value.empty() || value == FName) return;
  FName = value;
  Changed();
}

void TFont::SetHeight(int value) {
  if (value == FHeight) return;
  FHeight = value;
  Changed();
}

// The minus sign turns a character height into positive points: -12 * 72 / 96 is -9, giving 9. A
// positive cell height therefore reads as a negative size.
int TFont::GetSize() const { return -::MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int points) { SetHeight(-::MulDiv(points, FPixelsPerInch, 72)); }

void TFont::SetPixelsPerInch(int value) {
  // The resolution is the divisor in GetSize, so it must stay above zero. FHeight is kept, so the
  // point size shifts: -12 reads as 9 points at 96 but 6 at 144.
  if (value <= 0 || value == FPixelsPerInch) return;
  FPixelsPerInch = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  // The colour is the canvas's text colour, not part of the GDI font.
  if (value == FColor) return;
  FColor = value;
  Changed(false);
}

void TFont::SetQuality(TFontQuality value) {
  if (value == FQuality) return;
  FQuality = value;
  Changed();
}

LOGFONTW TFont::LogFont() const {
  // Indexed by TFontQuality, so the order must match that enumeration.
  static constexpr BYTE kQuality[] = {DEFAULT_QUALITY,     DRAFT_QUALITY,        PROOF_QUALITY,
                                      NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY, CLEARTYPE_QUALITY,
                                      CLEARTYPE_NATURAL_QUALITY};
  LOGFONTW lf{};
  lf.lfHeight = FHeight;
  lf.lfWeight = FStyle.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = FStyle.Contains(TFontStyle::fsItalic);
  lf.lfUnderline = FStyle.Contains(TFontStyle::fsUnderline);
  lf.lfStrikeOut = FStyle.Contains(TFontStyle::fsStrikeOut);
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = kQuality[static_cast<int>(FQuality)];
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator.
  const size_t n = std::min(FName.size(), size_t{LF_FACESIZE - 1});
  std::copy_n(FName.data(), n, lf.lfFaceName);
  return lf;
}

HFONT TFont::GetHandle() {
  // The old font is deleted here, not in the setters, so a handle obtained before a change becomes
  // invalid at the next call.
  if (TakeStale()) FHandle.reset();
  if (!FHandle) {
    const LOGFONTW lf = LogFont();
    FHandle.reset(::CreateFontIndirectW(&lf));
    if (!FHandle) throw EGraphicError(L"Cannot create the font " + FName);
  }
  return FHandle.get();
}

}  // namespace platform
