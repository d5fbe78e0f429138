#pragma once
// The classic progress bar: a background, the filled part in the foreground colour (the
// accent colour unless AccentColor is acNone), a glow moving inside the filled part, an
// optional centred text, and rounded corners that show the border colour or, with
// TrueTransparency, are left unpainted so that the parent shows through. A new position is
// reached step by step on a timer; a second timer repaints the bar to run the glow, but
// only while the application is active and the bar and its parent are visible. Meanwhile the
// glow timer is stopped; showing the bar (its paint, its Visible) or activating one of the
// program's forms starts it again.
//
// Each frame is painted off-screen (image A at the bar's or the custom resolution, then
// image B at the bar's size with the border) and copied once onto the bar's surface; a glow
// frame copies only the columns that differ from the frame shown before. The glow moves at
// the speed of one step of AnimateIncSpeed pixels per TimerAnimateSpeed milliseconds, the
// position at one Step per Animations.Interval (10 ms at least, the system's finest timer);
// a frame, 30 a second, shows every step that came due since the last one. The two bitmaps and the rounded copy's geometry
// are kept between frames of the same size.
//
//   auto* bar = new CProgress(form);
//   bar->SetParent(form);
//   bar->OnChange = [](TObject*, int Position, int Max) { ... };
//   bar->SetPosition(33);   // 33 steps, one per position timer tick
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lumo/registry/AccentColor.hpp"
#include "lumo/components/CProgressAnimate.hpp"
#include "lumo/components/CProgressAnimation.hpp"
#include "lumo/components/CProgressColors.hpp"
#include "lumo/components/CProgressOptions.hpp"
#include "lumo/components/CProgressText.hpp"
#include "lumo/foundation/GDI.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/ui/CustomControl.hpp"

namespace lumo {

enum class CProgressPreset : std::uint8_t {
  cprNone, cprStandard, cprError, cprBlue, cprMarble, cprModern, cprBeacon, cprWindows
};
PLATFORM_ENUM(CProgressPreset, L"cprNone", L"cprStandard", L"cprError", L"cprBlue", L"cprMarble", L"cprModern",
              L"cprBeacon", L"cprWindows")

using CProgressChange = std::function<void(platform::TObject* Sender, int Position, int Max)>;

class CProgress : public platform::TCustomTransparentControl {
  PLATFORM_CLASS(CProgress, TCustomTransparentControl)

 public:
  explicit CProgress(platform::TComponent* AOwner);
  ~CProgress() override;

  CProgressText* GetTextOverlay() const { return FProgressText.get(); }
  CProgressColors* GetColors() const { return FColors.get(); }
  CProgressAnimation* GetAnimations() const { return FAnimation.get(); }
  CProgressAnimate* GetAnimateProgress() const { return FProgAnim.get(); }
  CProgressOptions* GetProgressbarOptions() const { return FProgOptions.get(); }

  CProgressPreset GetPresets() const { return FPreset; }
  // Applies the preset's colours, glow and radius (cprNone changes nothing).
  void SetPresets(CProgressPreset Value);
  bool GetEnableAnimateInIDE() const { return AnimateInIDE; }
  void SetEnableAnimateInIDE(bool Value) { AnimateInIDE = Value; }
  int GetMax() const { return FMax; }
  void SetMax(int Value);
  int GetMin() const { return FMin; }
  void SetMin(int Value);
  int GetPosition() const { return FPosition; }
  // A value inside Min..Max: with Animations on the bar moves there step by step, otherwise
  // at once (raising OnChange). Outside the range nothing happens, except while the bar is
  // read from a description.
  void SetPosition(int Value);
  // Jump: the position becomes Pos at once, unchecked, raising OnChange; otherwise SetPosition.
  void SetValue(int Pos, bool Jump);
  CAccentColor GetAccentColor() const { return FAccent; }
  void SetAccentColor(CAccentColor Value);
  bool GetTrueTransparency() const { return FTrueTransparency; }
  void SetTrueTransparency(bool Value);

  // Also takes the accent colour again.
  void Invalidate() override;
  // Paints the bar now on its surface (not through an invalidation). Nothing happens while
  // the bar has no window yet, is read from a description, or is painting already.
  void RepaintNow();
  // The glow timer follows AnimateProgress.Enable and TimerAnimateSpeed.
  void GlowSettingsChanged();
  // The overlay's text at the current position: the caption, fitted to TextWidthLimit and
  // followed by the percentage as the settings say (measured in the bar's own font).
  std::wstring GetOverlayText();
  // Frames drawn by the glow timer so far (for measurements).
  std::uint64_t GetGlowFrames() const { return FGlowFrames; }

  // The corners' radius grows with the bar.
  void ScaleBy(int M, int D) override;
  // A progress bar whose value is the position as a percentage ("33%").
  void DescribeAccessible(platform::TAccessibleNode& Node) override;

  CProgressChange OnChange;

 protected:
  void Paint() override;
  void VisibleChanged() override;

 private:
  void ApplyPreset();
  void PositionTick();
  void StepDone();
  void GlowTick();
  bool GlowMayRun() const;
  // Starts the stopped glow timer again when frames may be drawn.
  void ResumeGlow();
  // One step of the glow's centre in image A of width AW (what each frame's paint moves).
  void StepGlow(int AW);
  // The columns of B that differ from the frame shown before (all of them without one).
  TRect ChangedBand();
  void PaintImage(platform::TBitmap& A);
  void PaintGlow(platform::TBitmap& A);
  void PaintText(platform::TBitmap& A);
  std::wstring FittedCaption(platform::TCanvas& Measure, int Limit) const;
  std::wstring OverlayText(platform::TCanvas& Measure) const;
  void Changed();

  std::unique_ptr<CProgressText> FProgressText;
  std::unique_ptr<CProgressColors> FColors;
  std::unique_ptr<CProgressAnimation> FAnimation;
  std::unique_ptr<CProgressAnimate> FProgAnim;
  std::unique_ptr<CProgressOptions> FProgOptions;
  CProgressPreset FPreset = CProgressPreset::cprNone;
  bool AnimateInIDE = false;
  int FMax = 100;
  int FMin = 0;
  int FPosition = 0;
  std::unique_ptr<platform::TTimer> FAnimationTimer;
  std::unique_ptr<platform::TTimer> FDrawAnim;
  CAccentColor FAccent = CAccentColor::acAccentAdjust;
  bool FTrueTransparency = true;

  // The glow timer's interval while frames are drawn: set by TimerAnimateSpeed's setter only
  // (a preset stores the field alone).
  unsigned FGlowInterval = 1;
  bool FGlowWaiting = false;  // stopped until the bar may show frames again
  int FActivationListener = 0;
  std::chrono::steady_clock::time_point FLastGlowFrame;
  std::chrono::steady_clock::time_point FLastPositionStep;
  bool FGlowFrame = false;  // the paint running is a glow frame
  std::vector<std::uint8_t> FShown;  // image B as last shown by a glow frame; empty: unknown
  bool FPainting = false;
  std::uint64_t FGlowFrames = 0;
  // Kept between frames; every frame paints them whole again.
  platform::TBitmap FImageA;
  platform::TBitmap FImageB;
  TRoundedRectCopy FRoundedCopy;
};

// Repaints Owner when it is a progress bar (what the option objects' setters do).
void RepaintProgress(platform::TPersistent* Owner);

}  // namespace lumo
