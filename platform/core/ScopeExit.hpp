#pragma once
// Runs a callable when the scope ends, for one-off cleanup.
#include <utility>

namespace platform {

template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : FCallable(std::move(f)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { FCallable(); }

 private:
  F FCallable;
};

}  // namespace platform
