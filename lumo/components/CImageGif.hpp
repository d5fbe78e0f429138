#pragma once
// The GIF animation settings of an image control: whether a GIF picture animates, and its
// speed in percent of the stored frame delays.
#include "lumo/foundation/Components.hpp"

namespace lumo {

class CImageGif : public TMPersistent {
  PLATFORM_CLASS(CImageGif, TMPersistent)

 public:
  explicit CImageGif(platform::TPersistent* AOwner) : TMPersistent(AOwner) {}
  void Assign(platform::TPersistent* Source) override;

  // Each setter applies the settings to the owner's picture at once.
  bool GetEnable() const { return FEnable; }
  void SetEnable(bool Value);
  int GetAnimationSpeed() const { return FSpeed; }
  void SetAnimationSpeed(int Value);

 private:
  void Apply();
  bool FEnable = false;
  int FSpeed = 100;
};

}  // namespace lumo
