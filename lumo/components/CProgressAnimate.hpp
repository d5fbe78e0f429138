#pragma once
// The progress bar's glow: a light band (atyFade) or a block (atySolid) that moves across
// the filled part by AnimateIncSpeed pixels on every tick of a timer of TimerAnimateSpeed
// milliseconds. CustomRezolution paints at CustomRezX x CustomRezY and stretches to the bar.
#include <cstdint>

#include "lumo/foundation/Components.hpp"
#include "platform/core/TypeInfo.hpp"

namespace lumo {

enum class CProgressAnimTypes : std::uint8_t { atyNone, atyFade, atySolid };
PLATFORM_ENUM(CProgressAnimTypes, L"atyNone", L"atyFade", L"atySolid")

class CProgressAnimate : public TMPersistent {
  PLATFORM_CLASS(CProgressAnimate, TMPersistent)

 public:
  explicit CProgressAnimate(platform::TPersistent* AOwner) : TMPersistent(AOwner) {}

  int GetFadeSizing() const { return fadesize; }
  void SetFadeSizing(int Value) { fadesize = Value; }
  // Also the glow timer's interval.
  int GetTimerAnimateSpeed() const { return timerspeed; }
  void SetTimerAnimateSpeed(int Value);
  int GetCustomRezX() const { return FCustomX; }
  void SetCustomRezX(int Value) { FCustomX = Value; }
  int GetCustomRezY() const { return FCustomY; }
  void SetCustomRezY(int Value) { FCustomY = Value; }
  int GetAnimateIncSpeed() const { return aincspeed; }
  void SetAnimateIncSpeed(int Value) { aincspeed = Value; }
  CProgressAnimTypes GetAnimationSelector() const { return FSelectAnimation; }
  void SetAnimationSelector(CProgressAnimTypes Value) { FSelectAnimation = Value; }
  // Starts or stops the glow timer and repaints the bar.
  bool GetEnable() const { return FAllowProgressAnimate; }
  void SetEnable(bool Value);
  bool GetCustomRezolution() const { return FCustomRez; }
  void SetCustomRezolution(bool Value) { FCustomRez = Value; }
  // The pixel column of the glow's centre.
  int GetCurrentPosition() const { return currentp; }

 private:
  friend class CProgress;
  int currentp = 0;
  int fadesize = 100;
  int timerspeed = 1;
  int FCustomX = 0;
  int FCustomY = 0;
  int aincspeed = 2;
  CProgressAnimTypes FSelectAnimation = CProgressAnimTypes::atyFade;
  bool FAllowProgressAnimate = true;
  bool FCustomRez = false;
};

}  // namespace lumo
