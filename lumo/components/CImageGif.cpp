/*
 * Stores the GIF animation settings and passes each change on to the owning image control, which
 * puts them on its picture.
 */
#include "lumo/components/CImageGif.hpp"

#include "lumo/components/CImage.hpp"
#include "platform/core/ClassBuilder.hpp"

namespace lumo {

PLATFORM_CLASS_INFO(CImageGif) {
  c.Property(L"Enable", &CImageGif::GetEnable, &CImageGif::SetEnable, false);
  c.Property(L"AnimationSpeed", &CImageGif::GetAnimationSpeed, &CImageGif::SetAnimationSpeed, 100);
}

void CImageGif::Assign(platform::TPersistent* Source) {
  auto* source = dynamic_cast<CImageGif*>(Source);
  // Other source classes are left to the base class.
  if (!source) return inherited::Assign(Source);
  FEnable = source->FEnable;
  FSpeed = source->FSpeed;
  // Fields are copied directly, so the owner is updated once, not once per setting.
  Apply();
}

void CImageGif::SetEnable(bool Value) {
  if (Value == FEnable) return;
  FEnable = Value;
  Apply();
}

void CImageGif::SetAnimationSpeed(int Value) {
  if (Value == FSpeed) return;
  FSpeed = Value;
  Apply();
}

void CImageGif::Apply() {
  // An owner of another class, or none, is skipped.
  if (auto* image = dynamic_cast<CImage*>(Owner)) image->ApplyGifSettings();
}

}  // namespace lumo
