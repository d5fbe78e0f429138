/*
 * Runs real animation runners and checks what their callbacks receive, on which thread and in
 * which order. The IntAni tests pass callbacks to a runner, set its duration and steps, start it
 * and keep the main thread pumping until the end, because the values are handed over there. The
 * last two tests work as a pair: one starts this same executable again to run the other, which
 * returns while its runners are still active.
 */
#include "lumo/animation/Animations.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "platform/system/Files.hpp"
#include "tests/support/TestSupport.hpp"
#include "vela/foundation/Animations.hpp"

namespace {

using lumo::TAniFunctionKind;
using lumo::TAniKind;

// What the callbacks saw, and whether each ran on the main thread.
struct Record {
  // The callbacks hold a pointer to this record, so it must outlive the runner. The vector needs
  // no lock as long as the callbacks stay on the main thread; the two flags start true and, once
  // false, stay false.
  std::vector<int> Values;
  int Done = 0;
  bool AllOnMainThread = true;
  bool DoneAfterLastValue = true;

  lumo::TAniSyncProc Sync() {
    return [this](int v) {
      AllOnMainThread &= GetCurrentThreadId() == platform::MainThreadID();
      DoneAfterLastValue &= Done == 0;
      Values.push_back(v);
    };
  }
  lumo::TAniDoneProc Finish() {
    return [this] {
      AllOnMainThread &= GetCurrentThreadId() == platform::MainThreadID();
      ++Done;
    };
  }
};

using testing_support::PumpUntil;
using testing_support::WaitForThread;

TEST(IntAni, PageSlideOfASelfFreeingRunner) {
  Record r;
  // This runner frees itself when it ends, so the pointer must not be used after Start. The test
  // waits on the record instead.
  auto* ani = new lumo::TIntAni(true, TAniKind::akIn, TAniFunctionKind::afkSine, 600, -600, r.Sync(), r.Finish());
  ani->SetDuration(100);
  ani->SetStep(20);
  ani->Start();
  ASSERT_TRUE(PumpUntil([&] { return r.Done > 0; }, "the page slide's end"));
  const std::vector<int> expected = {598, 593, 583, 571, 554, 535, 512, 485, 456, 424, 390,
                                     353, 313, 272, 230, 185, 140, 94,  47,  0,   0};
  EXPECT_EQ(r.Values, expected);
  EXPECT_EQ(r.Done, 1);
  EXPECT_TRUE(r.AllOnMainThread);
  EXPECT_TRUE(r.DoneAfterLastValue);
}

TEST(IntAni, ThemeFadeWithTheDefaultConstructor) {
  Record r;
  vela::TIntAni ani;
  EXPECT_EQ(ani.GetStep(), 25);
  EXPECT_EQ(ani.GetDuration(), 400u);
  EXPECT_FALSE(ani.GetRunning());
  ani.SetStartValue(25);
  ani.SetEndValue(125);
  EXPECT_EQ(ani.GetDeltaValue(), 100);
  ani.SetDuration(200);
  ani.SetStep(6);
  ani.SetOnSync(r.Sync());
  ani.SetOnDone(r.Finish());
  ani.Start();
  // The runner may already have ended by the time this line runs, so either state is accepted.
  EXPECT_TRUE(ani.GetRunning() || ani.GetFinished());
  ASSERT_TRUE(WaitForThread(ani, "the theme fade's end"));  // runs the hand-overs meanwhile
  EXPECT_EQ(r.Values, (std::vector<int>{42, 58, 75, 91, 107, 124, 124}));
  EXPECT_EQ(r.Done, 1);
  EXPECT_TRUE(r.AllOnMainThread);
  // The progress of the last step is 6 * 33 / 200; it is not raised to 1 at the end, which is why
  // the values stop at 124 and not at 125.
  EXPECT_DOUBLE_EQ(ani.GetPercent(), 0.99);
  EXPECT_FALSE(ani.GetRunning());
}

TEST(IntAni, NoStepsOrNoDurationMakesNoCallback) {
  for (auto [steps, duration] : {std::pair{0, 100}, std::pair{5, 0}}) {
    // Declared before the runner, so it is destroyed after it.
    Record r;
    lumo::TIntAni ani;
    ani.SetStep(static_cast<std::uint8_t>(steps));
    ani.SetDuration(static_cast<std::uint32_t>(duration));
    ani.SetOnSync(r.Sync());
    ani.SetOnDone(r.Finish());
    ani.Start();
    ASSERT_TRUE(WaitForThread(ani, "the runner's end"));
    EXPECT_TRUE(r.Values.empty());
    EXPECT_EQ(r.Done, 0);
  }
}

TEST(IntAni, FamilyChangedBeforeTheStartTakesEffect) {
  Record r;
  lumo::TIntAni ani(false, TAniKind::akIn, TAniFunctionKind::afkLinear, 0, 1000, r.Sync(), r.Finish());
  ani.SetAniFunctionKind(TAniFunctionKind::afkQuadratic);
  ani.SetDuration(40);
  ani.SetStep(2);
  ani.Start();
  ASSERT_TRUE(WaitForThread(ani, "the runner's end"));
  // Two steps of 20 ms give progress 0.5 and 1. Squared, that is 250 and 1000; the linear curve
  // given to the constructor would have reported 500 first.
  EXPECT_EQ(r.Values, (std::vector<int>{250, 1000, 1000}));
}

TEST(IntAni, WithoutOnSyncTheEndIsStillReported) {
  Record r;
  lumo::TIntAni ani(false, TAniKind::akOut, TAniFunctionKind::afkCubic, 0, 10, nullptr, r.Finish());
  ani.SetDuration(20);
  ani.SetStep(4);
  ani.Start();
  ASSERT_TRUE(WaitForThread(ani, "the runner's end"));
  EXPECT_EQ(r.Done, 1);
  EXPECT_EQ(ani.CurrentValue, 10);
}

TEST(IntAni, AnErrorInACallbackEndsTheRun) {
  Record r;
  int calls = 0;
  lumo::TIntAni ani(
      false, TAniKind::akIn, TAniFunctionKind::afkLinear, 0, 100,
      [&](int) {
        if (++calls == 2) throw std::runtime_error("callback failed");
      },
      r.Finish());
  ani.SetDuration(50);
  ani.SetStep(5);
  ani.Start();
  ASSERT_TRUE(WaitForThread(ani, "the runner's end"));
  // A full run would make six calls, five steps and the repeat. The throw in the second stops the
  // rest, OnDone is skipped, and the exception stays with the runner for the caller to read.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(r.Done, 0);
  EXPECT_TRUE(ani.GetFatalException() != nullptr);
}

TEST(IntAni, OutOfRangeKindRunsNothing) {
  Record r;
  lumo::TIntAni ani(false, static_cast<TAniKind>(7), TAniFunctionKind::afkLinear, 0, 100, r.Sync(), r.Finish());
  EXPECT_FALSE(ani.UpdateFunction());
  ani.SetDuration(10);
  ani.Start();
  ASSERT_TRUE(WaitForThread(ani, "the runner's end"));
  EXPECT_TRUE(r.Values.empty());
  EXPECT_EQ(r.Done, 0);
}

// The body of the child program of the next test: runners, self-freeing or not, are still
// stepping and handing values over when the test returns and the program ends.
TEST(RunnersAtExit, DISABLED_ChildProgramReturnsWhileTheyRun) {
  static int values = 0;  // outlives the test: the runners may still call back
  const auto start = [](bool FreeOnFinish, std::uint32_t Delay) {
    auto* ani = new lumo::TIntAni(FreeOnFinish, TAniKind::akIn, TAniFunctionKind::afkSine, 0, 1000,
                                  [](int) { ++values; }, nullptr);
    // 60000 ms over 250 steps is one value every 240 ms for a minute, so these runners are far
    // from done when the test returns.
    ani->SetDelayStartTime(Delay);
    ani->SetDuration(60000);
    ani->SetStep(250);
    ani->Start();
  };
  for (int i = 0; i < 4; ++i) start(true, 0);
  start(false, 0);  // never freed
  ASSERT_TRUE(PumpUntil([&] { return values >= 5; }, "the runners' first values"));
  // Some wake up while the program ends, some wait in a hand-over.
  for (std::uint32_t delay = 0; delay < 8; ++delay) start(true, delay);
}

TEST(RunnersAtExit, TheProgramEndsAtOnceWhileRunnersRun) {
  const auto start = std::chrono::steady_clock::now();
  // The filter must spell the other test's name exactly. The switch for disabled tests is needed
  // because a normal run passes over that test.
  const testing_support::ProcessResult child = testing_support::RunProcess(
      L"\"" + platform::GetExecutablePath() +
          L"\" --gtest_also_run_disabled_tests --gtest_filter=RunnersAtExit.DISABLED_ChildProgramReturnsWhileTheyRun",
      L"", 30000);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(child.ExitCode, 0u) << child.Output;
  // The exit code alone is not enough: a filter that matches no test can also end with 0.
  EXPECT_NE(child.Output.find("[  PASSED  ] 1 test"), std::string::npos) << child.Output;
  // The runners had a minute to go; the program did not wait for them.
  EXPECT_LT(seconds, 20.0);
}

}  // namespace
