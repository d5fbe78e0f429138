/*
 * Keeps a picture in a bottom-up DIB section that both GDI and direct pixel access work on.
 * Changes of size or pixel format go through Recreate, which swaps the section while the canvas's
 * device context briefly lets go of it. Code that touches the pixels directly calls GdiFlush
 * first, because GDI may still have drawing queued. Drawing chooses between a plain copy and an
 * alpha blend, and loading tries the plain BMP layouts before turning to the general decoder.
 */
#include "platform/graphics/Bitmap.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/graphics/ImageDecoder.hpp"

namespace platform {

namespace {
using UniqueDC = UniqueHandle<HDC, ::DeleteDC>;

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes for 15 used.
int RowBytes(int width, TPixelFormat format) {
  const int bits = format == TPixelFormat::pf24bit ? 24 : 32;
  return ((width * bits + 31) / 32) * 4;
}

// Maps a requested format to one the section can have: pfDevice becomes 32 bits, and other formats
// throw.
TPixelFormat Held(TPixelFormat f) {
  if (f == TPixelFormat::pf24bit || f == TPixelFormat::pf32bit) return f;
  if (f == TPixelFormat::pfDevice) return TPixelFormat::pf32bit;
  throw EGraphicError(L"Only 24- and 32-bit bitmaps are supported");
}
}  // namespace

// The bitmap's own memory device context, with the section selected while it exists.
class TBitmap::BitmapCanvas : public TCanvas {
 public:
  explicit BitmapCanvas(TBitmap& owner) : FOwner(owner) {}
  ~BitmapCanvas() override { Free(); }
  // Selects the bitmap's current section (after it was made again).
  void Reselect() {
    // Before the context exists there is nothing to select into; CreateHandle calls this again
    // once it does.
    if (!FDC) return;
    ::SelectObject(FDC.get(), FOwner.FHandle ? static_cast<HGDIOBJ>(FOwner.FHandle.get()) : FOldBitmap);
  }
  // Takes the section out of the context, so that it can be deleted.
  void Unselect() {
    // GDI does not delete a bitmap that is still selected into a device context.
    if (FDC && FOldBitmap) ::SelectObject(FDC.get(), FOldBitmap);
  }

 protected:
  void CreateHandle() override {
    FDC.reset(::CreateCompatibleDC(nullptr));
    if (!FDC) throw EGraphicError(L"Cannot make a device context for a bitmap");
    // A new memory context comes with a default bitmap, kept here to be put back when the section
    // leaves.
    FOldBitmap = ::GetCurrentObject(FDC.get(), OBJ_BITMAP);
    Reselect();
    SetHandle(FDC.get());
  }

 private:
  void Free() {
    // The base canvas gives up the handle first, then the section is taken out, and the context is
    // deleted last.
    ReleaseHandle();
    Unselect();
    FDC.reset();
  }
  TBitmap& FOwner;
  UniqueDC FDC;
  HGDIOBJ FOldBitmap = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

// The canvas must go before the section, which its context may still have selected.
TBitmap::~TBitmap() { FCanvas.reset(); }

int TBitmap::BytesPerRow() const { return RowBytes(FWidth, FFormat); }

// Builds the new section and copies the pixels before touching any member, so a failed allocation
// leaves the bitmap as it was. Negative sizes count as zero. If either side is zero there is no
// section and FBits is null, though the other dimension is still recorded.
void TBitmap::Recreate(int width, int height, TPixelFormat format) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  UniqueBitmapHandle section;
  std::uint8_t* bits = nullptr;
  if (width > 0 && height > 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: bottom-up, as the system's DIBs are stored
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = format == TPixelFormat::pf24bit ? 24 : 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    section.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0));
    if (!section) throw EGraphicError(L"Out of resources for a bitmap");
    bits = static_cast<std::uint8_t*>(p);
  }
  ::GdiFlush();
  // Carry over the shared part, converting between 24 and 32 bits when needed.
  if (FBits && bits) {
    const int w = std::min(width, FWidth), h = std::min(height, FHeight);
    const int oldRow = RowBytes(FWidth, FFormat), newRow = RowBytes(width, format);
    for (int y = 0; y < h; ++y) {
      // Row 0 is the top of the picture but lies last in memory: with a height of 3 it is at index
      // 2. Counting from each bitmap's own height keeps the top left corner in place when the size
      // changes.
      const std::uint8_t* src = FBits + static_cast<std::size_t>(FHeight - 1 - y) * oldRow;
      std::uint8_t* dst = bits + static_cast<std::size_t>(height - 1 - y) * newRow;
      if (format == FFormat) {
        std::memcpy(dst, src, static_cast<std::size_t>(w) * (format == TPixelFormat::pf24bit ? 3 : 4));
      } else {
        // The steps are 3 and 4 bytes in one order or the other, so 7 minus one gives the other.
        const int sstep = FFormat == TPixelFormat::pf24bit ? 3 : 4, dstep = 7 - sstep;
        // Blue, green and red are copied; a fourth byte is neither read nor written.
        for (int x = 0; x < w; ++x) std::memcpy(dst + x * dstep, src + x * sstep, 3);
      }
    }
  }
  // The move below deletes the old section, so it has to be out of the context by then; Reselect
  // puts the new one in afterwards.
  if (FCanvas) FCanvas->Unselect();
  FHandle = std::move(section);
  FBits = bits;
  FWidth = width;
  FHeight = height;
  FFormat = format;
  if (FCanvas) FCanvas->Reselect();
}

void TBitmap::SetSize(int width, int height) {
  if (width == FWidth && height == FHeight) return;
  Recreate(width, height, FFormat);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  // Throws for an unsupported format before anything has changed.
  value = Held(value);
  if (value == FFormat) return;
  Recreate(FWidth, FHeight, value);
  Changed();
}

void TBitmap::SetAlphaFormat(TAlphaFormat value) {
  if (value == FAlphaFormat) return;
  FAlphaFormat = value;
  // The transparent flag follows the alpha format, so that setting afIgnored also clears it.
  SetTransparent(value != TAlphaFormat::afIgnored);
  Changed();
}

// Rows count from the top. The pointer holds until the section is next recreated, and a row
// outside the picture gives null.
void* TBitmap::GetScanLine(int row) {
  if (!FBits || row < 0 || row >= FHeight) return nullptr;
  ::GdiFlush();  // pending GDI drawing must land before the caller reads or writes pixels
  return FBits + static_cast<std::size_t>(FHeight - 1 - row) * BytesPerRow();
}

TCanvas& TBitmap::GetCanvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<BitmapCanvas>(*this);
    // Drawing on the canvas is reported as a change of the bitmap itself.
    FCanvas->OnChange = [this](TObject*) { Changed(); };
  }
  return *FCanvas;
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
  if (GetEmpty()) return;
  // Pixels with their own alpha cannot go through a plain copy, so they are blended at full
  // opacity.
  if (FFormat == TPixelFormat::pf32bit && FAlphaFormat != TAlphaFormat::afIgnored) return Blend(canvas, rect, 255, true);
  canvas.Changing();
  HDC dst = canvas.GetHandle();
  HDC src = GetCanvas().GetHandle();
  if (rect.Width() == FWidth && rect.Height() == FHeight) {
    ::BitBlt(dst, rect.Left, rect.Top, FWidth, FHeight, src, 0, 0, SRCCOPY);
  } else {
    // COLORONCOLOR drops surplus rows and columns instead of combining them. The old mode is
    // restored because the context belongs to the caller's canvas.
    const int old = ::SetStretchBltMode(dst, COLORONCOLOR);
    ::StretchBlt(dst, rect.Left, rect.Top, rect.Width(), rect.Height(), src, 0, 0, FWidth, FHeight, SRCCOPY);
    ::SetStretchBltMode(dst, old);
  }
  canvas.Changed();
}

void TBitmap::DrawTransparent(TCanvas& canvas, const TRect& rect, std::uint8_t opacity) {
  if (GetEmpty()) return;
  Blend(canvas, rect, opacity, FFormat == TPixelFormat::pf32bit && FAlphaFormat != TAlphaFormat::afIgnored);
}

// Both callers set perPixel just for 32-bit bitmaps, which the four-byte step below relies on.
// Pixels already premultiplied are used directly.
void TBitmap::Blend(TCanvas& canvas, const TRect& rect, std::uint8_t opacity, bool perPixel) {
  // The system blends premultiplied pixels only; straight alpha is multiplied into a copy.
  TBitmap premultiplied;
  TBitmap* source = this;
  if (perPixel && FAlphaFormat == TAlphaFormat::afDefined) {
    // Works on a copy, so the bitmap keeps its straight alpha. A channel of 200 under alpha 128
    // becomes 200 * 128 / 255 = 100.
    AssignTo(premultiplied);
    for (int y = 0; y < FHeight; ++y) {
      auto* p = static_cast<std::uint8_t*>(premultiplied.GetScanLine(y));
      for (int x = 0; x < FWidth; ++x, p += 4)
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * p[3] / 255);
    }
    source = &premultiplied;
  }
  canvas.Changing();
  // The opacity applies to the whole picture, on top of the pixels' own alpha when AC_SRC_ALPHA is
  // set.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, static_cast<BYTE>(perPixel ? AC_SRC_ALPHA : 0)};
  ::GdiAlphaBlend(canvas.GetHandle(), rect.Left, rect.Top, rect.Width(), rect.Height(), source->GetCanvas().GetHandle(),
                  0, 0, FWidth, FHeight, blend);
  canvas.Changed();
}

void TBitmap::AssignTo(TBitmap& bitmap) const {
  if (&bitmap == this) return;
  // Emptied first, so that the change of format has no old pixels to convert.
  bitmap.SetSize(0, 0);
  bitmap.SetPixelFormat(FFormat);
  bitmap.SetAlphaFormat(FAlphaFormat);
  bitmap.SetSize(FWidth, FHeight);
  ::GdiFlush();
  // Format and size now agree, so the rows have the same length and order and one copy moves them
  // all.
  if (FBits) std::memcpy(bitmap.FBits, FBits, static_cast<std::size_t>(BytesPerRow()) * FHeight);
  bitmap.Changed();
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  auto copy = std::make_unique<TBitmap>();
  AssignTo(*copy);
  return copy;
}

namespace {
constexpr DWORD kRedMask = 0x00FF0000, kGreenMask = 0x0000FF00, kBlueMask = 0x000000FF, kAlphaMask = 0xFF000000;
// LCS_sRGB: the header spells it as the multi-character literal 'sRGB'.
constexpr LCSCSTYPE kColorSpaceSRGB = 0x73524742;
}  // namespace

// Writes a BMP file: file header, info header, then the pixels as they lie in memory. A 2 by 2
// bitmap of 24 bits has rows of 8 bytes, so 14 + 40 + 16 = 70 bytes.
std::string TBitmap::Encode() const {
  const bool wide = FFormat == TPixelFormat::pf32bit;
  // The long header is needed for 32 bits because it carries the channel masks, alpha included.
  const DWORD headerSize = wide ? sizeof(BITMAPV5HEADER) : sizeof(BITMAPINFOHEADER);
  const DWORD imageSize = static_cast<DWORD>(BytesPerRow()) * FHeight;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + headerSize;
  file.bfSize = file.bfOffBits + imageSize;
  // BITMAPV5HEADER begins with the fields of BITMAPINFOHEADER, so one record serves both and
  // headerSize decides how much is written.
  BITMAPV5HEADER info{};
  info.bV5Size = headerSize;
  info.bV5Width = FWidth;
  info.bV5Height = FHeight;  // bottom-up, as the section already lies in memory
  info.bV5Planes = 1;
  info.bV5BitCount = static_cast<WORD>(BitsPerPixel());
  info.bV5Compression = wide ? BI_BITFIELDS : BI_RGB;
  info.bV5SizeImage = imageSize;
  if (wide) {
    info.bV5RedMask = kRedMask;
    info.bV5GreenMask = kGreenMask;
    info.bV5BlueMask = kBlueMask;
    // LoadPlainDib reads a zero mask as a picture without alpha.
    info.bV5AlphaMask = FAlphaFormat == TAlphaFormat::afIgnored ? 0 : kAlphaMask;
    info.bV5CSType = kColorSpaceSRGB;
  }
  std::string out(file.bfSize, '\0');
  std::memcpy(out.data(), &file, sizeof file);
  std::memcpy(out.data() + sizeof file, &info, headerSize);
  ::GdiFlush();
  auto* pixels = reinterpret_cast<std::uint8_t*>(out.data() + file.bfOffBits);
  if (FBits) std::memcpy(pixels, FBits, imageSize);
  // The file holds straight alpha, so premultiplied colours are divided back with rounding: 64
  // under alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 has no colour to recover and gives 0,
  // and the limit of 255 catches a colour larger than its alpha.
  if (wide && FAlphaFormat == TAlphaFormat::afPremultiplied)
    for (DWORD i = 0; i < imageSize; i += 4) {
      const unsigned a = pixels[i + 3];
      for (int c = 0; c < 3; ++c)
        pixels[i + c] = a ? static_cast<std::uint8_t>(std::min(255u, (pixels[i + c] * 255u + a / 2) / a)) : 0;
    }
  return out;
}

// Returns false for a layout it does not handle, leaving it to the decoder, and throws when a
// layout it does handle lacks pixel data. The bitmap is not changed before these checks have
// passed.
bool TBitmap::LoadPlainDib(const std::uint8_t* data, std::size_t size) {
  BITMAPFILEHEADER file{};
  BITMAPV5HEADER info{};
  if (size < sizeof file + sizeof(BITMAPINFOHEADER)) return false;
  std::memcpy(&file, data, sizeof file);
  // The short header is read first to learn the real header size; the full one is copied after
  // that size is checked.
  std::memcpy(&info, data + sizeof file, sizeof(BITMAPINFOHEADER));
  const DWORD headerSize = info.bV5Size;
  if (file.bfType != 0x4D42 || (headerSize != sizeof(BITMAPINFOHEADER) && headerSize != sizeof(BITMAPV4HEADER) &&
                                headerSize != sizeof(BITMAPV5HEADER)))
    return false;
  if (size < sizeof file + headerSize) return false;
  std::memcpy(&info, data + sizeof file, headerSize);
  const bool wide = info.bV5BitCount == 32;
  // A negative height means rows stored top-down, which a straight copy into the section would
  // turn over, so it is left to the decoder.
  if (info.bV5Width <= 0 || info.bV5Height <= 0 || info.bV5Planes != 1 || (info.bV5BitCount != 24 && !wide)) return false;
  const bool standardMasks = headerSize > sizeof(BITMAPINFOHEADER) && info.bV5RedMask == kRedMask &&
                             info.bV5GreenMask == kGreenMask && info.bV5BlueMask == kBlueMask;
  // With bit fields, the masks must match the section's own channel order, since the pixels are
  // not rearranged.
  if (info.bV5Compression != BI_RGB && !(wide && info.bV5Compression == BI_BITFIELDS && standardMasks)) return false;
  const TPixelFormat format = wide ? TPixelFormat::pf32bit : TPixelFormat::pf24bit;
  const std::size_t imageSize = static_cast<std::size_t>(RowBytes(info.bV5Width, format)) * info.bV5Height;
  if (file.bfOffBits < sizeof file + headerSize || file.bfOffBits > size || size - file.bfOffBits < imageSize)
    throw EGraphicError(L"The bitmap is cut short");
  // Without an alpha mask in a longer header, the fourth byte of a pixel is taken as unused.
  const bool alpha = wide && headerSize > sizeof(BITMAPINFOHEADER) && info.bV5AlphaMask == kAlphaMask;
  SetSize(0, 0);
  SetPixelFormat(format);
  SetAlphaFormat(alpha ? TAlphaFormat::afDefined : TAlphaFormat::afIgnored);
  SetSize(info.bV5Width, info.bV5Height);
  ::GdiFlush();
  // File and section share the bottom-up order and row padding, so the pixels need no conversion.
  std::memcpy(FBits, data + file.bfOffBits, imageSize);
  return true;
}

void TBitmap::LoadFromMemory(const void* data, std::size_t size) {
  Progress(TProgressStage::psStarting, 0);
  if (!LoadPlainDib(static_cast<const std::uint8_t*>(data), size)) {
    const TDecodedImage image = DecodeImage(data, size);
    // Of a picture with several frames, the first is used.
    FrameToBitmap(image.Frames.front(), image.HasAlpha, *this);
  }
  Progress(TProgressStage::psEnding, 100);
  Changed();
}

}  // namespace platform
