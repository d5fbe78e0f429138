#pragma once
// The object an animation runner's callbacks reach. A runner ends on its own time, so an
// object it animates can be freed while steps are still due: the object holds a TAniTarget,
// each callback keeps a Watch() and finds it null once the object is gone.
//
//   FAlive(this) in the constructor;
//   auto target = FAlive.Watch();
//   ani->SetOnSync([target](int V) { if (FXButton* b = *target) b->Step(V); });
//
// Main thread only: callbacks run there through the runner's hand-over, and the object is
// freed there.
#include <memory>

namespace lumo {

template <typename T>
class TAniTarget {
 public:
  explicit TAniTarget(T* Target) : FTarget(std::make_shared<T*>(Target)) {}
  ~TAniTarget() { *FTarget = nullptr; }
  TAniTarget(const TAniTarget&) = delete;
  TAniTarget& operator=(const TAniTarget&) = delete;

  std::shared_ptr<T* const> Watch() const { return FTarget; }

 private:
  std::shared_ptr<T*> FTarget;
};

}  // namespace lumo
