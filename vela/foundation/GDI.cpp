#include "vela/foundation/GDI.hpp"

#include <cstring>
#include <functional>

#include "vela/foundation/GDIColor.hpp"
#include "vela/foundation/LayeredDrawing.hpp"

namespace vela {

namespace {

using ShapeProc = std::function<void(Gdiplus::Graphics& Graphics, int DX, int DY)>;

void Smooth(Gdiplus::Graphics& g) { g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality); }

void DrawDirect(platform::TCanvas& canvas, const ShapeProc& shape) {
  platform::EnsureGdiPlus();
  canvas.Changing();
  {
    Gdiplus::Graphics g(canvas.GetHandle());
    Smooth(g);
    shape(g, 0, 0);
  }
  canvas.Changed();
}

// A control re-renders the same shapes every frame: the last layer is kept and only zeroed
// again when the next shape has its size (main thread only, like all drawing).
platform::TBitmap& ReusableLayer(int width, int height) {
  static platform::TBitmap layer;
  if (layer.GetWidth() == width && layer.GetHeight() == height && width > 0 && height > 0 &&
      layer.GetPixelFormat() == platform::TPixelFormat::pf32bit) {
    ::GdiFlush();
    std::memset(layer.GetScanLine(height - 1), 0, static_cast<size_t>(layer.BytesPerRow()) * height);
  } else {
    PrepareLayerBitmap(layer, width, height);
  }
  return layer;
}

// The shape's box is (Box.Left, Box.Top) .. plus Margin on every side; the shape is drawn
// moved so that the box starts at (Margin, Margin) of the layer.
void DrawLayered(platform::TCanvas& canvas, const TRect& box, int margin, const ShapeProc& shape) {
  platform::TBitmap& layer = ReusableLayer(box.Width() + 2 * margin, box.Height() + 2 * margin);
  if (layer.GetEmpty()) return;
  {
    // GDI+ keeps alpha only when it draws into an image of its own over the layer's pixels.
    std::unique_ptr<Gdiplus::Bitmap> image = WrapGdipBitmap(layer);
    Gdiplus::Graphics g(image.get());
    Smooth(g);
    shape(g, margin - box.Left, margin - box.Top);
  }
  canvas.Draw(box.Left - margin, box.Top - margin, layer);
}

void AddRoundedFigure(Gdiplus::GraphicsPath& path, const TRoundedRect& r) {
  const int l = r.Left(), t = r.Top(), w = r.Width(), h = r.Height();
  // A corner size of 0 or less is a sharp corner.
  auto arc = [&](int x, int y, int side, float start) {
    if (side > 0)
      path.AddArc(x, y, side, side, start, 90.0f);
    else
      path.AddLine(x, y, x, y);
  };
  path.StartFigure();
  arc(l, t, r.RoundTL, 180.0f);
  arc(l + w - std::max(r.RoundTR, 0), t, r.RoundTR, 270.0f);
  arc(l + w - std::max(r.RoundBR, 0), t + h - std::max(r.RoundBR, 0), r.RoundBR, 0.0f);
  arc(l, t + h - std::max(r.RoundBL, 0), r.RoundBL, 90.0f);
  path.CloseFigure();
}

int PenMargin(Gdiplus::Pen* pen) { return pen ? static_cast<int>(pen->GetWidth()) : 0; }

}  // namespace

void PrepareLayerBitmap(platform::TBitmap& Bitmap, int Width, int Height) {
  Bitmap.SetSize(0, 0);
  Bitmap.SetPixelFormat(platform::TPixelFormat::pf32bit);
  Bitmap.SetAlphaFormat(platform::TAlphaFormat::afPremultiplied);
  Bitmap.SetSize(Width, Height);
  if (Height > 0 && Width > 0) {
    ::GdiFlush();
    std::memset(Bitmap.GetScanLine(Height - 1), 0, static_cast<size_t>(Bitmap.BytesPerRow()) * Height);
  }
}

void GDIFillRect(platform::TCanvas& Canvas, const TRect& Rect, TColor Color, std::uint8_t Alpha, bool Layered) {
  auto brush = MakeGDIBrush(MakeGDIColor(Color, Alpha));
  const ShapeProc shape = [&](Gdiplus::Graphics& g, int dx, int dy) {
    g.FillRectangle(brush.get(), Rect.Left + dx, Rect.Top + dy, Rect.Width(), Rect.Height());
  };
  if (Layered)
    DrawLayered(Canvas, Rect, 0, shape);
  else
    DrawDirect(Canvas, shape);
}

void GDIRoundRect(platform::TCanvas& Canvas, const TRoundedRect& RoundedRect, Gdiplus::Brush* Brush, Gdiplus::Pen* Pen,
                  bool Layered) {
  const ShapeProc shape = [&](Gdiplus::Graphics& g, int dx, int dy) {
    TRoundedRect moved = RoundedRect;
    moved.Offset(dx, dy);
    Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
    AddRoundedFigure(path, moved);
    if (Brush) g.FillPath(Brush, &path);
    if (Pen) g.DrawPath(Pen, &path);
  };
  if (Layered)
    DrawLayered(Canvas, RoundedRect.Rect, PenMargin(Pen), shape);
  else
    DrawDirect(Canvas, shape);
}

void GDILine(platform::TCanvas& Canvas, const TLine& Line, Gdiplus::Pen* Pen, bool Layered) {
  const ShapeProc shape = [&](Gdiplus::Graphics& g, int dx, int dy) {
    if (Pen)
      g.DrawLine(Pen, Line.Point1.X + dx, Line.Point1.Y + dy, Line.Point2.X + dx, Line.Point2.Y + dy);
  };
  if (Layered)
    DrawLayered(Canvas, Line.Rect(), PenMargin(Pen), shape);
  else
    DrawDirect(Canvas, shape);
}

}  // namespace vela
