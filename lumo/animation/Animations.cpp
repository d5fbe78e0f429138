#include "lumo/animation/Animations.hpp"

#include <windows.h>

#include <chrono>

namespace lumo {

TIntAni::TIntAni() { UpdateFunction(); }

TIntAni::TIntAni(bool FreeOnFinish, TAniKind aAniKind, TAniFunctionKind aAniFunctionKind, int aStartValue,
                 int aDeltaValue, TAniSyncProc aSyncProc, TAniDoneProc aDoneProc)
    : FOnSync(std::move(aSyncProc)),
      FOnDone(std::move(aDoneProc)),
      FAniKind(aAniKind),
      FAniFunctionKind(aAniFunctionKind),
      FStartValue(aStartValue),
      FDeltaValue(aDeltaValue) {
  SetFreeOnTerminate(FreeOnFinish);
  UpdateFunction();
}

TIntAni::~TIntAni() {
  // Execute uses this object's fields: wait for it before they go. A self-freeing runner
  // is deleted only once it has finished.
  if (GetRunning()) WaitFor();
}

bool TIntAni::UpdateFunction() { return SelectAniFunction(FAniKind, FAniFunctionKind, AniFunction); }

void TIntAni::Execute() {
  if (!UpdateFunction()) return;
  // Later changes do not affect this run.
  const std::uint32_t duration = FDuration;
  const int start = FStartValue, delta = FDeltaValue;
  ::Sleep(FDelayStartTime);

  const std::uint32_t steps = FStep;
  if (steps == 0 || duration == 0) return;
  const std::uint32_t interval = AniInterval(duration, steps);
  // Each step is due a whole number of intervals after the main thread took the first value
  // (it may be busy showing the window then): the time it takes over a value, and the sleep's
  // own lateness, do not add up over the steps.
  std::chrono::steady_clock::time_point first;
  for (std::uint32_t i = 1; i <= steps; ++i) {
    FPercent = AniProgress(i, interval, duration);
    CurrentValue = AniStepValue(AniFunction, FPercent, start, delta);
    Synchronize([this] { DoSync(); });
    if (i == 1) first = std::chrono::steady_clock::now();
    const auto due = first + std::chrono::milliseconds(static_cast<std::uint64_t>(interval) * i);
    const auto left = std::chrono::duration<double, std::milli>(due - std::chrono::steady_clock::now()).count();
    if (left >= 0.5) ::Sleep(static_cast<DWORD>(left + 0.5));
  }
  // The last value is reported once more before the end.
  Synchronize([this] { DoSync(); });
  Synchronize([this] { DoDone(); });
}

void TIntAni::DoSync() {
  if (FOnSync) FOnSync(CurrentValue);
}

void TIntAni::DoDone() {
  if (FOnDone) FOnDone();
}

}  // namespace lumo
