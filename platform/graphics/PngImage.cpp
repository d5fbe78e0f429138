/*
 * Reads a PNG along two paths: ReadChunks walks the chunks for the header facts, while DecodeImage
 * supplies the pixels for the bitmap. Loading also keeps the file's bytes and clears the cached
 * rows. The scanline getters call ReadRows, which decodes the picture again and lays out colour
 * and alpha rows as the colour type requires. That cache is mutable state shared by the const
 * getters, so a load must reset it, and row pointers taken earlier end with it.
 */
#include "platform/graphics/PngImage.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/core/Errors.hpp"
#include "platform/graphics/ImageDecoder.hpp"

namespace platform {

namespace {
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores its numbers high byte first: the bytes 0, 0, 1, 2 give 258.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
}  // namespace

std::uint8_t TPngImage::PaletteAlpha(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < FTransparency.size() ? FTransparency[index] : 255;
}

int TPngImage::ColorBytesPerPixel() const { return FColorType == COLOR_RGB || FColorType == COLOR_RGBALPHA ? 3 : 1; }

const std::uint8_t* TPngImage::GetScanline(int row) const {
  if (row < 0 || row >= GetHeight()) return nullptr;
  ReadRows();
  // Rows are packed without padding, unlike those of a Windows bitmap: at width 5 in true colour,
  // row 2 starts at byte 2 * 5 * 3 = 30.
  return FColorRows.data() + static_cast<std::size_t>(row) * GetWidth() * ColorBytesPerPixel();
}

const std::uint8_t* TPngImage::GetAlphaScanline(int row) const {
  if (row < 0 || row >= GetHeight()) return nullptr;
  ReadRows();
  if (FAlphaRows.empty()) return nullptr;
  return FAlphaRows.data() + static_cast<std::size_t>(row) * GetWidth();
}

// The rows are made from the kept file when they are first read: drawing needs only the
// bitmap, and a large picture would otherwise be held twice more.
void TPngImage::ReadRows() const {
  if (FRowsRead || GetEmpty()) return;
  const std::string data = Encode();
  const TDecodedImage decoded = DecodeImage(data.data(), data.size());
  const TDecodedFrame& frame = decoded.Frames.front();
  const std::size_t count = frame.Pixels.size();
  const int channels = ColorBytesPerPixel();
  std::vector<std::uint8_t> colorRows(count * channels), alphaRows;
  // A palette picture gets no alpha rows even when partly transparent, because its alpha belongs
  // to the entries and is read through PaletteAlpha.
  const bool alphaChannel = FMode == TPNGTransparencyMode::ptmPartial && FColorType != COLOR_PALETTE;
  if (alphaChannel) alphaRows.resize(count);
  // The system hands out colours, not indexes: an index is the first palette entry with the
  // pixel's colour and alpha, which gives the same pixel back. Fully transparent pixels may
  // come back in any colour, so they match by alpha alone.
  auto key = [](std::uint32_t argb) { return (argb >> 24) == 0 ? 0u : argb; };
  std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
  // Runs backwards so that the lowest index wins: if entries 2 and 5 look the same, 5 is stored
  // first and 2 then overwrites it.
  for (int i = static_cast<int>(FPalette.size()) - 1; i >= 0; --i) {
    const TColor c = FPalette[i];
    indexOf[key((std::uint32_t{PaletteAlpha(i)} << 24) | (std::uint32_t(RedOf(c)) << 16) |
                (std::uint32_t(GreenOf(c)) << 8) | std::uint32_t(BlueOf(c)))] = static_cast<std::uint8_t>(i);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = frame.Pixels[i];
    // Pixels are packed as alpha, red, green, blue from the high byte down: 0xFF102030 gives r
    // 0x10, g 0x20, b 0x30, stored below as 30 20 10.
    const auto r = static_cast<std::uint8_t>(p >> 16), g = static_cast<std::uint8_t>(p >> 8),
               b = static_cast<std::uint8_t>(p);
    if (channels == 3) {
      colorRows[i * 3] = b;
      colorRows[i * 3 + 1] = g;
      colorRows[i * 3 + 2] = r;
    } else if (FColorType == COLOR_PALETTE) {
      const auto it = indexOf.find(key(p));
      // A pixel that matches no entry falls back to index 0.
      colorRows[i] = it != indexOf.end() ? it->second : 0;
    } else {
      // A grey pixel has the same level in its three channels, so red alone is enough.
      colorRows[i] = r;
    }
    if (alphaChannel) alphaRows[i] = static_cast<std::uint8_t>(p >> 24);
  }
  // The rows are built in locals and moved in last, so an exception above leaves FRowsRead false
  // and the next read tries again.
  FColorRows = std::move(colorRows);
  FAlphaRows = std::move(alphaRows);
  FRowsRead = true;
}

void TPngImage::ReadChunks(const std::uint8_t* data, std::size_t size) {
  // The minimum is the 8-byte signature plus a whole IHDR chunk: 4 length, 4 type, 13 data and 4
  // checksum bytes make 25.
  if (size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) throw EGraphicError(L"The data is not a PNG image");
  std::size_t pos = 8;
  bool header = false;
  while (pos + 12 <= size) {
    const std::uint32_t length = BigEndian32(data + pos);
    const std::uint8_t* type = data + pos + 4;
    const std::uint8_t* body = data + pos + 8;
    // The loop condition guarantees that at least 12 bytes remain, so this subtraction cannot wrap
    // below zero.
    if (length > size - pos - 12) throw EGraphicError(L"The PNG image is cut short");
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
      FBitDepth = body[8];
      FColorType = body[9];
      header = true;
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      // An incomplete last entry is dropped: a length of 7 gives entries at 0 and 3, and the
      // seventh byte is ignored.
      for (std::uint32_t i = 0; i + 2 < length; i += 3) FPalette.push_back(RGBColor(body[i], body[i + 1], body[i + 2]));
    } else if (std::memcmp(type, "tRNS", 4) == 0) {
      // Relies on IHDR having been read already, since the colour type decides the meaning. A
      // palette picture gets one alpha byte per entry; for others just the chunk's presence is
      // noted.
      if (FColorType == COLOR_PALETTE)
        FTransparency.assign(body, body + length);
      else
        FColorKey = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      break;  // the facts we read all come before the image data
    }
    // Skips length, type, body and checksum: from 8, a 13-byte IHDR leads to 33.
    pos += 12 + length;
  }
  if (!header) throw EGraphicError(L"The PNG image has no header");
}

void TPngImage::LoadFromMemory(const void* data, std::size_t size) {
  Progress(TProgressStage::psStarting, 0);
  // The facts go into a temporary first, so a malformed file throws before this picture's fields
  // change. ReadChunks also appends to the palette and so needs an empty one.
  TPngImage fresh;
  fresh.ReadChunks(static_cast<const std::uint8_t*>(data), size);
  // An alpha colour type is Partial whatever its pixels hold. Otherwise the table decides: {0,
  // 255} gives Bit, {0, 128} gives Partial.
  if (fresh.FColorType == COLOR_GRAYSCALEALPHA || fresh.FColorType == COLOR_RGBALPHA)
    fresh.FMode = TPNGTransparencyMode::ptmPartial;
  else if (!fresh.FTransparency.empty())
    fresh.FMode = std::any_of(fresh.FTransparency.begin(), fresh.FTransparency.end(),
                              [](std::uint8_t a) { return a != 0 && a != 255; })
                      ? TPNGTransparencyMode::ptmPartial
                      : TPNGTransparencyMode::ptmBit;
  else if (fresh.FColorKey)
    fresh.FMode = TPNGTransparencyMode::ptmBit;

  const TDecodedImage decoded = DecodeImage(data, size);
  // The pixels go straight into this image's bitmap: a bitmap made aside and then copied
  // would hold the picture twice at the peak of the start.
  FrameToBitmap(decoded.Frames.front(), fresh.FMode != TPNGTransparencyMode::ptmNone, Image());
  FColorType = fresh.FColorType;
  FBitDepth = fresh.FBitDepth;
  FMode = fresh.FMode;
  FPalette = std::move(fresh.FPalette);
  FTransparency = std::move(fresh.FTransparency);
  FColorKey = fresh.FColorKey;
  // Rows of the previous picture must go, or the getters would index them with the new size.
  FColorRows = {};
  FAlphaRows = {};
  FRowsRead = false;
  SetTransparent(FMode != TPNGTransparencyMode::ptmNone);
  KeepData(data, size);
  Progress(TProgressStage::psEnding, 100);
  Changed();
}

std::unique_ptr<TGraphic> TPngImage::Clone() const {
  auto copy = std::make_unique<TPngImage>();
  copy->FColorType = FColorType;
  copy->FBitDepth = FBitDepth;
  copy->FMode = FMode;
  copy->FPalette = FPalette;
  copy->FTransparency = FTransparency;
  copy->FColorKey = FColorKey;
  // The rows and FRowsRead travel together: a true flag with empty rows would stop the clone from
  // ever building them.
  copy->FColorRows = FColorRows;
  copy->FAlphaRows = FAlphaRows;
  copy->FRowsRead = FRowsRead;
  Image().AssignTo(copy->Image());
  copy->SetTransparent(GetTransparent());
  copy->KeepData(*this);
  return copy;
}

}  // namespace platform
