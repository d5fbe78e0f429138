#pragma once
// Base of the decoded picture classes (PNG, JPEG, icon): the decoded pixels are kept as one
// bitmap, 32 bits premultiplied when the picture has alpha, which draws and converts them.
#include "platform/graphics/Bitmap.hpp"

namespace platform {

class TRasterGraphic : public TGraphic {
 public:
  int GetWidth() const override { return image_.GetWidth(); }
  int GetHeight() const override { return image_.GetHeight(); }
  void Draw(TCanvas& Canvas, const TRect& Rect) override { image_.Draw(Canvas, Rect); }
  void DrawTransparent(TCanvas& Canvas, const TRect& Rect, std::uint8_t Opacity) override {
    image_.DrawTransparent(Canvas, Rect, Opacity);
  }
  void AssignTo(TBitmap& Bitmap) const override { image_.AssignTo(Bitmap); }

 protected:
  TBitmap& Image() { return image_; }
  const TBitmap& Image() const { return image_; }

 private:
  TBitmap image_;
};

}  // namespace platform
