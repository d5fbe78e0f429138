/*
 * Registers the animation settings as properties; the last argument of each entry repeats the
 * field's initial value in the header.
 */
#include "lumo/components/CProgressAnimation.hpp"

#include "platform/core/ClassBuilder.hpp"

namespace lumo {

PLATFORM_CLASS_INFO(CProgressAnimation) {
  c.Property(L"Interval", &CProgressAnimation::GetInterval, &CProgressAnimation::SetInterval, 1);
  c.Property(L"Step", &CProgressAnimation::GetStep, &CProgressAnimation::SetStep, 1);
  c.Property(L"Animations", &CProgressAnimation::GetAnimations, &CProgressAnimation::SetAnimations, true);
}

}  // namespace lumo
