#pragma once
// A GIF picture with all its frames (composed by the system's decoder). While Animate is on,
// a thread timer advances the frame after each frame's delay, scaled by AnimationSpeed, and
// raises OnChange so that whoever shows the picture repaints it. Main thread only.
#include <cstdint>
#include <vector>

#include "platform/graphics/Bitmap.hpp"

namespace platform {

// Disabled: play once. Enabled: as often as the file says. Continously: without end.
enum class TGIFAnimationLoop { glDisabled, glEnabled, glContinously };

inline void KillThreadTimer(UINT_PTR id) { ::KillTimer(nullptr, id); }
using UniqueThreadTimer = UniqueHandle<UINT_PTR, KillThreadTimer>;

class TGIFImage : public TGraphic {
 public:
  ~TGIFImage() override;

  int GetWidth() const override;
  int GetHeight() const override;
  void Draw(TCanvas& Canvas, const TRect& Rect) override;
  void DrawTransparent(TCanvas& Canvas, const TRect& Rect, std::uint8_t Opacity) override;
  void AssignTo(TBitmap& Bitmap) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  void LoadFromMemory(const void* Data, std::size_t Size) override;

  int FrameCount() const { return static_cast<int>(FFrames.size()); }
  int GetFrameIndex() const { return FFrame; }
  void SetFrameIndex(int Value);
  // Delay of a frame in milliseconds, as stored in the file.
  int FrameDelay(int Index) const;

  bool GetAnimate() const { return FAnimate; }
  void SetAnimate(bool Value);
  // Percent of the stored speed (100 plays as stored, 200 twice as fast).
  int GetAnimationSpeed() const { return FSpeed; }
  void SetAnimationSpeed(int Value);
  TGIFAnimationLoop GetAnimateLoop() const { return FLoop; }
  void SetAnimateLoop(TGIFAnimationLoop Value) { FLoop = Value; }

 private:
  struct Frame {
    TBitmap Image;
    int DelayMs = 0;
  };
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
  void Schedule();
  void Step();

  std::vector<std::unique_ptr<Frame>> FFrames;
  int FFrame = 0;
  int FLoopCount = 0;
  int FPlayed = 0;
  bool FAnimate = false;
  int FSpeed = 100;
  TGIFAnimationLoop FLoop = TGIFAnimationLoop::glEnabled;
  UniqueThreadTimer FTimer;
};

}  // namespace platform
