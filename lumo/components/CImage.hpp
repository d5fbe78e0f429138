#pragma once
// The image control: a picture of any class the picture holder loads (PNG, bitmap, JPEG,
// GIF, icon), placed in its bounds by a draw mode, every placement rectangle grown by
// InflationValue, drawn through GDI+ with an opacity and a choice of interpolation, or with
// the graphic's own drawing while GIF animation is on. It can mirror its drawing into a
// cache bitmap of its size. It has no window: it paints on its parent.
//
//   auto* cover = new CImage(form);
//   cover->SetParent(form);
//   cover->GetPicture()->LoadFromFile(L"cover.png");   // CenterFit, opaque, smooth
#include <cstdint>
#include <memory>
#include <vector>

#include "lumo/components/CImageGif.hpp"
#include "lumo/foundation/DrawModes.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/graphics/Picture.hpp"
#include "platform/ui/GraphicControl.hpp"

namespace lumo {

class CImage : public platform::TGraphicControl {
  PLATFORM_CLASS(CImage, TGraphicControl)

 public:
  explicit CImage(platform::TComponent* AOwner);
  ~CImage() override;

  platform::TPicture* GetPicture() const { return FPicture.get(); }
  // Copies Value (null: no graphic) into the control's picture.
  void SetPicture(const platform::TPicture* Value);
  bool GetIncrementalDisplay() const { return FIncrementalDisplay; }
  void SetIncrementalDisplay(bool Value) { FIncrementalDisplay = Value; }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool GetTransparentGraphic() const { return FTransparentGraphic; }
  void SetTransparentGraphic(bool Value);
  TDrawMode GetDrawMode() const { return FDrawMode; }
  void SetDrawMode(TDrawMode Value);
  CImageGif* GetGifSettings() const { return FGifSettings.get(); }
  void SetGifSettings(CImageGif* Value);
  std::uint8_t GetOpacity() const { return FOpacity; }
  void SetOpacity(std::uint8_t Value);
  bool GetSmooth() const { return FSmoothPicure; }
  void SetSmooth(bool Value);
  int GetInflationValue() const { return FInflationValue; }
  void SetInflationValue(int Value);
  // Kept and stored; the picture is not rotated.
  int GetRotationAngle() const { return FRotationValue; }
  void SetRotationAngle(int Value);
  bool GetDrawCache() const { return FDrawCache; }
  void SetDrawCache(bool Value);
  // Sizes the control to its picture whenever the picture changes.
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);

  // The picture's bitmap to draw into: an empty picture first becomes a bitmap of the
  // control's size; EGraphicError when the picture holds another class.
  platform::TCanvas& GetCanvas();
  // The cache bitmap's surface while the cache exists, otherwise GetCanvas().
  platform::TCanvas& GetCachedCanvas();
  // The cache bitmap (null while there is none).
  platform::TBitmap* GetCachedBitmap() const { return FCacheCreated ? FCached.get() : nullptr; }

  // Grows the bounds outwards: the top edge up by Up, the right edge by Right, the bottom
  // edge by Down, the left edge by Lft (negative values shrink).
  void Inflate(int Up, int Right, int Down, int Lft);
  // Invalidates and paints at once.
  void InvalidateControl();
  // Where the picture is drawn: one rectangle per copy (before InflationValue).
  std::vector<TRect> PlacementRects() const;
  // Animation on or off by GifSettings, its speed, looping without end (GIF pictures only).
  void ApplyGifSettings();

  void WndProc(platform::TMessage& Message) override;

  platform::TProgressEvent OnProgress;
  platform::TFindGraphicClassEvent OnFindGraphicClass;

 protected:
  void Paint() override;
  void Resize() override;

 private:
  void PictureChanged();
  void PictureProgress(platform::TProgressStage Stage, std::uint8_t PercentDone, bool RedrawNow, const TRect& R,
                       const std::wstring& Msg);
  void DrawPicture(platform::TCanvas& Surface, std::uint8_t Opacity);
  void UpdateCache();

  std::unique_ptr<platform::TPicture> FPicture;
  bool FIncrementalDisplay = false;
  bool FTransparent = true;
  bool FDrawing = false;
  TDrawMode FDrawMode = TDrawMode::CenterFit;
  std::unique_ptr<CImageGif> FGifSettings;
  std::uint8_t FOpacity = 255;
  bool FSmoothPicure = true;
  bool FTransparentGraphic = false;
  int FInflationValue = 0;
  int FRotationValue = 0;
  bool FDrawCache = false;
  std::unique_ptr<platform::TBitmap> FCached;
  bool FCacheCreated = false;
  bool FAutoSize = false;
};

}  // namespace lumo
