/*
 * Publishes the glow's settings as properties and passes the two that govern the glow timer, its
 * speed and its enabling, on to the owning bar; under any other owner they are merely stored.
 */
#include "lumo/components/CProgressAnimate.hpp"

#include "lumo/components/CProgress.hpp"
#include "platform/core/ClassBuilder.hpp"

namespace lumo {

// While the bar has a preset other than cprNone, each paint overwrites all these fields.
PLATFORM_CLASS_INFO(CProgressAnimate) {
  c.Property(L"FadeSizing", &CProgressAnimate::GetFadeSizing, &CProgressAnimate::SetFadeSizing, 100);
  c.Property(L"TimerAnimateSpeed", &CProgressAnimate::GetTimerAnimateSpeed, &CProgressAnimate::SetTimerAnimateSpeed, 1);
  c.Property(L"CustomRezX", &CProgressAnimate::GetCustomRezX, &CProgressAnimate::SetCustomRezX, 0);
  c.Property(L"CustomRezY", &CProgressAnimate::GetCustomRezY, &CProgressAnimate::SetCustomRezY, 0);
  c.Property(L"AnimateIncSpeed", &CProgressAnimate::GetAnimateIncSpeed, &CProgressAnimate::SetAnimateIncSpeed, 2);
  c.Property(L"AnimationSelector", &CProgressAnimate::GetAnimationSelector, &CProgressAnimate::SetAnimationSelector,
             CProgressAnimTypes::atyFade);
  c.Property(L"Enable", &CProgressAnimate::GetEnable, &CProgressAnimate::SetEnable, true);
  c.Property(L"CustomRezolution", &CProgressAnimate::GetCustomRezolution, &CProgressAnimate::SetCustomRezolution, false);
}

void CProgressAnimate::SetTimerAnimateSpeed(int Value) {
  // Stored first, since GlowSettingsChanged reads it back: 1 gives glow steps of 10 ms and a timer
  // interval of 33 ms.
  timerspeed = Value;
  if (auto* bar = dynamic_cast<CProgress*>(Owner)) bar->GlowSettingsChanged();
}

void CProgressAnimate::SetEnable(bool Value) {
  FAllowProgressAnimate = Value;
  if (auto* bar = dynamic_cast<CProgress*>(Owner)) bar->GlowSettingsChanged();
  // A stopped timer draws no further frame, so this paint removes the glow.
  RepaintProgress(Owner);
}

}  // namespace lumo
