#pragma once
// How the progress bar moves to a new position: Step units every Interval milliseconds while
// Animations is on, at once otherwise.
#include "lumo/foundation/Components.hpp"

namespace lumo {

class CProgressAnimation : public TMPersistent {
  PLATFORM_CLASS(CProgressAnimation, TMPersistent)

 public:
  explicit CProgressAnimation(platform::TPersistent* AOwner) : TMPersistent(AOwner) {}

  int GetInterval() const { return FInterval; }
  void SetInterval(int Value) { FInterval = Value; }
  int GetStep() const { return FStep; }
  void SetStep(int Value) { FStep = Value; }
  bool GetAnimations() const { return FAnimations; }
  void SetAnimations(bool Value) { FAnimations = Value; }

 private:
  friend class CProgress;
  int FInterval = 1;
  int FStep = 1;
  int FAnimateTo = 0;  // the target of the running animation
  bool FAnimations = true;
};

}  // namespace lumo
