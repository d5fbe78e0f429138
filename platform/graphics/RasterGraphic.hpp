#pragma once
// Base of the decoded picture classes (PNG, JPEG, icon): the decoded pixels are kept as one
// bitmap, 32 bits premultiplied when the picture has alpha, which draws and converts them.
#include "platform/graphics/Bitmap.hpp"

namespace platform {

class TRasterGraphic : public TGraphic {
 public:
  int GetWidth() const override { return FImage.GetWidth(); }
  int GetHeight() const override { return FImage.GetHeight(); }
  void Draw(TCanvas& Canvas, const TRect& Rect) override { FImage.Draw(Canvas, Rect); }
  void DrawTransparent(TCanvas& Canvas, const TRect& Rect, std::uint8_t Opacity) override {
    FImage.DrawTransparent(Canvas, Rect, Opacity);
  }
  void AssignTo(TBitmap& Bitmap) const override { FImage.AssignTo(Bitmap); }
  // The decoded pixels themselves, for drawing them without a copy; not to be resized.
  TBitmap& GetBitmap() { return FImage; }

 protected:
  TBitmap& Image() { return FImage; }
  const TBitmap& Image() const { return FImage; }

 private:
  TBitmap FImage;
};

}  // namespace platform
