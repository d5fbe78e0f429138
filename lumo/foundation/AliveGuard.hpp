#pragma once
// Tells a callback whether the object it reaches still lives. Animation steps, timers and
// hand-overs end on their own time, and a click handler may free the object that called it:
// the object holds a TAliveGuard, each callback keeps a Watch() and finds it null once the
// object is gone.
//
//   lumo::TAliveGuard<FXButton> FAlive{this};   // a member
//   auto target = FAlive.Watch();
//   ani->SetOnSync([target](int V) { if (FXButton* b = *target) b->Step(V); });
//
// Main thread only: callbacks run there through the runner's hand-over, and the object is
// freed there.
#include <memory>

namespace lumo {

template <typename T>
class TAliveGuard {
 public:
  explicit TAliveGuard(T* Target) : FTarget(std::make_shared<T*>(Target)) {}
  ~TAliveGuard() { Forget(); }
  TAliveGuard(const TAliveGuard&) = delete;
  TAliveGuard& operator=(const TAliveGuard&) = delete;

  std::shared_ptr<T* const> Watch() const { return FTarget; }
  // From now on every watch finds null: for a destructor whose own work may call back.
  void Forget() { *FTarget = nullptr; }

 private:
  std::shared_ptr<T*> FTarget;
};

}  // namespace lumo
