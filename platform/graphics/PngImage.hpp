#pragma once
// A PNG picture. The header facts (colour type, bit depth, palette, transparency table) are
// read from the file's own chunks; the pixels are decoded by the system and kept both as a
// drawable bitmap and as the rows the file describes: colour rows (three bytes blue, green,
// red per pixel for true colour; one palette index or grey byte per pixel otherwise) and,
// for formats with an alpha channel, alpha rows. Sixteen-bit samples are kept to eight bits.
// The rows are decoded again from the kept file when they are first read.
#include <cstdint>
#include <vector>

#include "platform/graphics/RasterGraphic.hpp"

namespace platform {

constexpr std::uint8_t COLOR_GRAYSCALE = 0;
constexpr std::uint8_t COLOR_RGB = 2;
constexpr std::uint8_t COLOR_PALETTE = 3;
constexpr std::uint8_t COLOR_GRAYSCALEALPHA = 4;
constexpr std::uint8_t COLOR_RGBALPHA = 6;

// None: every pixel opaque. Bit: one colour (or palette entries) fully transparent.
// Partial: an alpha channel, or a transparency table with values between 0 and 255.
enum class TPNGTransparencyMode { ptmNone, ptmBit, ptmPartial };

class TPngImage : public TRasterGraphic {
 public:
  std::uint8_t GetColorType() const { return FColorType; }
  std::uint8_t GetBitDepth() const { return FBitDepth; }
  TPNGTransparencyMode GetTransparencyMode() const { return FMode; }
  // Palette entries as RGB colours, in file order.
  const std::vector<TColor>& GetPalette() const { return FPalette; }
  // The transparency chunk's alpha per palette entry (may be shorter than the palette).
  const std::vector<std::uint8_t>& GetTransparencyTable() const { return FTransparency; }
  // Alpha of a palette entry: its table value, 255 past the end of the table.
  std::uint8_t PaletteAlpha(int Index) const;

  const std::uint8_t* GetScanline(int Row) const;
  // Null for colour types without an alpha channel.
  const std::uint8_t* GetAlphaScanline(int Row) const;

  std::unique_ptr<TGraphic> Clone() const override;
  void LoadFromMemory(const void* Data, std::size_t Size) override;

 private:
  void ReadChunks(const std::uint8_t* data, std::size_t size);
  int ColorBytesPerPixel() const;
  void ReadRows() const;

  std::uint8_t FColorType = 0;
  std::uint8_t FBitDepth = 0;
  TPNGTransparencyMode FMode = TPNGTransparencyMode::ptmNone;
  std::vector<TColor> FPalette;
  std::vector<std::uint8_t> FTransparency;
  bool FColorKey = false;
  // Made from the kept file at their first read (ReadRows).
  mutable bool FRowsRead = false;
  mutable std::vector<std::uint8_t> FColorRows;
  mutable std::vector<std::uint8_t> FAlphaRows;
};

}  // namespace platform
