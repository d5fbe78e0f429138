#pragma once
// A font description (face, height or size, styles, colour, quality) and its GDI font.
#include <windows.h>

#include <string>

#include "platform/graphics/Colors.hpp"
#include "platform/graphics/GraphicsObject.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Set.hpp"

namespace platform {

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle>;
PLATFORM_ENUM(TFontStyle, L"fsBold", L"fsItalic", L"fsUnderline", L"fsStrikeOut")
enum class TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };
PLATFORM_ENUM(TFontQuality, L"fqDefault", L"fqDraft", L"fqProof", L"fqNonAntialiased", L"fqAntialiased",
              L"fqClearType", L"fqClearTypeNatural")

using UniqueFont = UniqueHandle<HFONT, DeleteGdiObject>;

class TFont : public TGraphicsObject {
  PLATFORM_CLASS(TFont, TGraphicsObject)

 public:
  TFont() = default;
  void Assign(const TFont& source);
  void Assign(TPersistent* Source) override;

  const std::wstring& GetName() const { return FName; }
  void SetName(const std::wstring& value);
  // The system's height: negative for the character height in pixels, positive for the cell height.
  int GetHeight() const { return FHeight; }
  void SetHeight(int value);
  // Points at PixelsPerInch; the height is what is stored.
  int GetSize() const;
  void SetSize(int points);
  int GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value);
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor value);
  TFontQuality GetQuality() const { return FQuality; }
  void SetQuality(TFontQuality value);

  HFONT GetHandle();
  LOGFONTW LogFont() const;

 private:
  std::wstring FName = L"Segoe UI";
  int FHeight = -12;
  int FPixelsPerInch = 96;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  TFontQuality FQuality = TFontQuality::fqDefault;
  UniqueFont FHandle;
};

}  // namespace platform
