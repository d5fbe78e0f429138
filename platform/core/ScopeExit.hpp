#pragma once
// Runs a callable when the scope ends, for one-off cleanup, unless it has been released (the
// work it would undo has been kept).
#include <utility>

namespace platform {

template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : FCallable(std::move(f)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (FActive) FCallable();
  }
  void Release() { FActive = false; }

 private:
  F FCallable;
  bool FActive = true;
};

}  // namespace platform
