// Where a deterministic loop stops, told from its repeats: the state a loop
// run to its bound stops in, whatever its cycle, its lead-in and its rounds.

#include "KelStepRepeats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A loop over the states 0..next.size() - 1: from each state to next[s],
// rounds[s] rounds later, stopping at its first step past the bound. With
// repeats, it also stops where they tell the state it would stop in.
struct Loop {
  std::vector<int> next;
  std::vector<std::size_t> rounds;

  int Run(int state, std::size_t bound, KelStepRepeats<int>* repeats, std::size_t* steps) const
  {
    *steps = 0;
    for (std::size_t round = 0;; ++*steps) {
      if (round > bound)
        return state;
      if (repeats != nullptr) {
        if (const int* last = repeats->Last(round, state, bound))
          return *last;
      }
      round += rounds[static_cast<std::size_t>(state)];
      state = next[static_cast<std::size_t>(state)];
    }
  }
};

TEST(KelStepRepeats, TheStateTheLoopStopsInIsTheOneRunToTheBoundStopsIn)
{
  std::mt19937 rng(116);
  int cut = 0;
  for (int round = 0; round < 2000; ++round) {
    const int states = 1 + round % 9;
    std::uniform_int_distribution<int> to(0, states - 1);
    std::uniform_int_distribution<std::size_t> by(1, 1 + round % 6);
    Loop loop;
    for (int s = 0; s < states; ++s) {
      loop.next.push_back(to(rng));
      loop.rounds.push_back(by(rng));
    }
    const std::size_t bound = round % 300;
    const int start = to(rng);
    std::size_t stepsRun = 0, stepsTold = 0;
    KelStepRepeats<int> repeats;
    const int run = loop.Run(start, bound, nullptr, &stepsRun);
    ASSERT_EQ(loop.Run(start, bound, &repeats, &stepsTold), run) << "round " << round;
    // A cycle of the steps remembered or fewer is seen the first time it
    // comes round: after its lead-in and one turn.
    std::vector<std::size_t> first(static_cast<std::size_t>(states), stepsRun + 1);
    std::size_t lead = 0, period = 0;
    for (std::size_t step = 0, s = static_cast<std::size_t>(start);; ++step, s = static_cast<std::size_t>(loop.next[s])) {
      if (first[s] <= step) {
        lead = first[s];
        period = step - first[s];
        break;
      }
      first[s] = step;
    }
    if (period <= KelStepRepeats<int>::kRemembered) {
      EXPECT_EQ(stepsTold, std::min(stepsRun, lead + period)) << "round " << round;
    }
    cut += stepsTold < stepsRun ? 1 : 0;
  }
  EXPECT_GT(cut, 1000);
}

// A cycle longer than the steps remembered, or one whose steps add no
// rounds, tells nothing: the loop runs on as it would.
TEST(KelStepRepeats, ACycleItCannotSeeWholeOrThatNeverEndsTellsNothing)
{
  KelStepRepeats<int> longCycle;
  for (std::size_t step = 0; step < 40; ++step)
    EXPECT_EQ(longCycle.Last(step, static_cast<int>(step % (KelStepRepeats<int>::kRemembered + 1)), 100), nullptr);
  KelStepRepeats<int> still;
  EXPECT_EQ(still.Last(5, 1, 100), nullptr);
  EXPECT_EQ(still.Last(5, 1, 100), nullptr);
  // The state comes back one step on: the loop would stop in it.
  KelStepRepeats<int> same;
  EXPECT_EQ(same.Last(3, 7, 100), nullptr);
  const int* last = same.Last(4, 7, 100);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(*last, 7);
}

}  // namespace
