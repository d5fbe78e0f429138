#pragma once
// The progress bar's border: the rounding of its corners and the colour shown outside it.
#include "lumo/foundation/Components.hpp"
#include "platform/core/Types.hpp"

namespace lumo {

class CProgressOptions : public TMPersistent {
  PLATFORM_CLASS(CProgressOptions, TMPersistent)

 public:
  explicit CProgressOptions(platform::TPersistent* AOwner) : TMPersistent(AOwner) {}

  int GetBorderRadius() const { return FRoundInt; }
  void SetBorderRadius(int Value);
  platform::TColor GetBorderColor() const { return FBordColor; }
  void SetBorderColor(platform::TColor Value);

 private:
  friend class CProgress;
  int FRoundInt = 16;
  platform::TColor FBordColor = 0xFFFFFF;
};

}  // namespace lumo
