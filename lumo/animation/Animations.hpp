#pragma once
// The animation runner: a worker thread that moves one integer from a start value by a
// signed distance over a fixed time. It sleeps between steps and hands every value to the
// main thread, waiting there until the callback has run, so callbacks may touch controls.
// Both libraries use this one class.
#include <cstdint>
#include <functional>

#include "lumo/animation/AnimationSteps.hpp"
#include "platform/runtime/Thread.hpp"

namespace lumo {

using TAniSyncProc = std::function<void(int Value)>;
using TAniDoneProc = std::function<void()>;

class TIntAni : public platform::TThread {
 public:
  // 25 steps over 400 ms, linear, from 0 by 0; not freed when it ends.
  TIntAni();
  // A runner that frees itself when it ends exactly when FreeOnFinish; after starting such
  // a runner the caller must not touch it again.
  TIntAni(bool FreeOnFinish, TAniKind aAniKind, TAniFunctionKind aAniFunctionKind, int aStartValue, int aDeltaValue,
          TAniSyncProc aSyncProc, TAniDoneProc aDoneProc);
  ~TIntAni() override;

  // Picks the curve for AniKind and AniFunctionKind; false, keeping the old one, when either
  // is outside its enumeration. Runs again when the thread starts.
  bool UpdateFunction();

  // Value of the latest step.
  int CurrentValue = 0;

  const TAniSyncProc& GetOnSync() const { return FOnSync; }
  void SetOnSync(TAniSyncProc Value) { FOnSync = std::move(Value); }
  const TAniDoneProc& GetOnDone() const { return FOnDone; }
  void SetOnDone(TAniDoneProc Value) { FOnDone = std::move(Value); }
  // Started and not yet ended.
  bool GetRunning() const { return GetStarted() && !GetFinished(); }
  std::uint8_t GetStep() const { return FStep; }
  void SetStep(std::uint8_t Value) { FStep = Value; }
  TAniKind GetAniKind() const { return FAniKind; }
  void SetAniKind(TAniKind Value) { FAniKind = Value; }
  TAniFunctionKind GetAniFunctionKind() const { return FAniFunctionKind; }
  void SetAniFunctionKind(TAniFunctionKind Value) { FAniFunctionKind = Value; }
  std::uint32_t GetDelayStartTime() const { return FDelayStartTime; }
  void SetDelayStartTime(std::uint32_t Value) { FDelayStartTime = Value; }
  std::uint32_t GetDuration() const { return FDuration; }
  void SetDuration(std::uint32_t Value) { FDuration = Value; }
  int GetStartValue() const { return FStartValue; }
  void SetStartValue(int Value) { FStartValue = Value; }
  int GetEndValue() const { return FStartValue + FDeltaValue; }
  void SetEndValue(int Value) { FDeltaValue = Value - FStartValue; }
  int GetDeltaValue() const { return FDeltaValue; }
  void SetDeltaValue(int Value) { FDeltaValue = Value; }
  // Progress of the latest step; not clamped, so it can end a little below or above 1.
  double GetPercent() const { return FPercent; }

 protected:
  void Execute() override;

 private:
  void DoSync();
  void DoDone();

  std::uint8_t FStep = 25;
  TAniFunction AniFunction;
  TAniSyncProc FOnSync;
  TAniDoneProc FOnDone;
  TAniKind FAniKind = TAniKind::akIn;
  TAniFunctionKind FAniFunctionKind = TAniFunctionKind::afkLinear;
  std::uint32_t FDelayStartTime = 0;
  std::uint32_t FDuration = 400;
  int FStartValue = 0;
  int FDeltaValue = 0;
  double FPercent = 0;
};

}  // namespace lumo
