#pragma once
// A bitmap held as a device-independent section of 24 or 32 bits per pixel, stored bottom-up
// as the system keeps DIBs, with rows reachable by index (row 0 is the top row) and an alpha
// format that decides how it composes when drawn.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "platform/graphics/Canvas.hpp"
#include "platform/graphics/Graphic.hpp"
#include "platform/core/Handle.hpp"

namespace platform {

// Only the two direct-colour formats are held; pfDevice means 32 bits, as on today's screens.
enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
// How the fourth byte of a 32-bit pixel is read when the bitmap is drawn: not at all,
// as straight alpha, or as alpha the colour bytes are already multiplied by.
enum class TAlphaFormat { afIgnored, afDefined, afPremultiplied };

using UniqueBitmapHandle = UniqueHandle<HBITMAP, DeleteGdiObject>;

class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int Width, int Height);
  ~TBitmap() override;

  int GetWidth() const override { return FWidth; }
  int GetHeight() const override { return FHeight; }
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  // Keeps the pixels of the part both sizes share; new pixels are zero.
  void SetSize(int Width, int Height);
  TPixelFormat GetPixelFormat() const { return FFormat; }
  // Converts the pixels (32 to 24 bits drops alpha; 24 to 32 makes alpha zero).
  void SetPixelFormat(TPixelFormat Value);
  TAlphaFormat GetAlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat Value);

  // The first byte of row Row (0 the top row); null for an empty bitmap.
  void* GetScanLine(int Row);
  int BytesPerRow() const;
  int BitsPerPixel() const { return FFormat == TPixelFormat::pf24bit ? 24 : 32; }

  TCanvas& GetCanvas();
  HBITMAP GetHandle() const { return FHandle.get(); }

  void Assign(const TGraphic& Source) { Source.AssignTo(*this); }
  void Draw(TCanvas& Canvas, const TRect& Rect) override;
  void DrawTransparent(TCanvas& Canvas, const TRect& Rect, std::uint8_t Opacity) override;
  void AssignTo(TBitmap& Bitmap) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  // A BMP file; uncompressed 24- and 32-bit files (what SaveToStream writes) are copied as
  // they are, anything else goes through the system's decoder.
  void LoadFromMemory(const void* Data, std::size_t Size) override;

 protected:
  // Always the pixels as they are now, since rows are written through GetScanLine unseen:
  // 24 bits plain; 32 bits with a version-5 header whose alpha mask says whether the fourth
  // byte is alpha, stored straight as BMP files hold it.
  std::string Encode() const override;

 private:
  bool LoadPlainDib(const std::uint8_t* data, std::size_t size);
  class BitmapCanvas;
  void Recreate(int width, int height, TPixelFormat format);
  void Blend(TCanvas& canvas, const TRect& rect, std::uint8_t opacity, bool perPixel);

  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FFormat = TPixelFormat::pf32bit;
  TAlphaFormat FAlphaFormat = TAlphaFormat::afIgnored;
  UniqueBitmapHandle FHandle;
  std::uint8_t* FBits = nullptr;
  std::unique_ptr<BitmapCanvas> FCanvas;
};

}  // namespace platform
