#pragma once
// A translucent, frosted surface: the part of a blurred desktop image (the wallpaper, or a
// screenshot of the whole desktop) that lies behind the control on the screen, under a tint
// of the theme's background. Every blur material shares the same images; they are captured
// and blurred once, and rebuilt only when the wallpaper file changes size (wallpaper
// versions) or when they are a second old (screenshot). Other painting goes on top through
// OnPaint.
//
//   auto* glass = new FXBlurMaterial(form);
//   glass->SetParent(form);
//   glass->SetVersion(FXBlurVersion::Screenshot);
//   glass->OnPaint = [glass](TObject*) { glass->GetBufferCanvas().TextOut(10, 10, L"Over the glass"); };
//   form->OnMove = [glass](TObject*) { glass->FormMoveSync(); };
#include <chrono>
#include <memory>
#include <string>

#include "platform/runtime/Timer.hpp"
#include "vela/foundation/Colors.hpp"
#include "vela/controls/Controls.hpp"
#include "vela/foundation/ThemedControl.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

class FXBlurMaterial : public FXBufferGraphicControl, public FXControl {
  PLATFORM_CLASS(FXBlurMaterial, FXBufferGraphicControl)

 public:
  explicit FXBlurMaterial(platform::TComponent* AOwner);
  ~FXBlurMaterial() override;

  bool IsContainer() override { return false; }
  void UpdateTheme(bool UpdateChildren) override;
  TColor Background() override { return FDrawColors->GetBackGround(); }

  // Redraws from the current desktop image, rebuilding the shared one first when stale.
  void SyncroniseImage();
  // Captures and blurs the shared image of the current version.
  void RebuildImage();
  void ReDraw();
  // After the owning window moved: the cut-out follows.
  void FormMoveSync() { SyncroniseImage(); }
  // Invalidates, then paints at once.
  void InvalidateControl();
  // Grows the bounds outwards by the given amounts.
  void Inflate(int up, int right, int down, int lft);

  FXGlassRefreshMode GetRefreshMode() const { return FRefreshMode; }
  void SetRefreshMode(FXGlassRefreshMode Value);
  bool GetInvalidateAbove() const { return FInvalidateAbove; }
  void SetInvalidateAbove(bool Value) { FInvalidateAbove = Value; }
  FXBlurVersion GetVersion() const { return FVersion; }
  void SetVersion(FXBlurVersion Value);
  bool GetEnableTinting() const { return FEnableTinting; }
  void SetEnableTinting(bool Value);
  int GetDarkTintOpacity() const { return FDarkTintOpacity; }
  void SetDarkTintOpacity(int Value);
  int GetWhiteTintOpacity() const { return FWhiteTintOpacity; }
  void SetWhiteTintOpacity(int Value);
  FXColorSets* GetCustomColors() const { return FCustomColors.get(); }
  // Copies Value's colours into the control's own and updates the theme.
  void SetCustomColors(FXColorSets* Value);
  const FXColorSet& GetDrawColors() const { return *FDrawColors; }
  platform::TTimer& GetTick() { return *Tick; }

  FXControlOnPaint OnPaint;

 protected:
  void PaintBuffer() override;
  void InteractionStateChanged(FXControlState) override {}
  void VisibleChanged() override;

 private:
  void UpdateColors();
  void PaintAtOnce();
  // The control's part of the version's image into the buffer; false when there is none.
  bool DrawCutOut(const TRect& Source);

  std::unique_ptr<platform::TBitmap> FCutOut;  // the current cut-out of the desktop image
  TRect FCutOutSource;
  unsigned FCutOutGeneration = 0;
  FXGlassRefreshMode FRefreshMode = FXGlassRefreshMode::Manual;
  std::unique_ptr<platform::TTimer> Tick;
  bool FDrawing = false;
  bool FInvalidateAbove = false;
  FXBlurVersion FVersion = FXBlurVersion::WallpaperBlurred;
  int FDarkTintOpacity = 75;
  int FWhiteTintOpacity = 200;
  std::unique_ptr<FXColorSets> FCustomColors;
  std::unique_ptr<FXColorSet> FDrawColors;
  bool FEnableTinting = true;
};

// The wallpaper file Windows keeps for the current user (see the source for the names).
std::wstring GetWallpaperPath();
// Low 32 bits of its size; -1 when there is no such file.
int GetCurrentWallpaperSize();

// What the blur materials of this process share, for whoever watches the cost of them.
struct FXBlurImages {
  // The wallpaper size found at the last wallpaper rebuild: 0 before the first one.
  static int StoredWallpaperSize();
  // Rebuilds so far, of either image.
  static unsigned RebuildCount();
  // When the last rebuild ended.
  static std::chrono::steady_clock::time_point LastRebuildTime();
  // Whether the image a version shows exists and is not empty.
  static bool Ready(FXBlurVersion Version);
};

}  // namespace vela
