#pragma once
// KelStepRepeats: where a deterministic loop that stops at its first step
// past a bound would stop, told as soon as it comes back to a state it held
// at one of its last few steps, without going round the rest of the way.
//
// A step is a place in the loop where the state is looked at; the loop's
// count (its rounds) may grow by any amount between steps. Once the state at
// a step equals the state at an earlier step, everything after repeats with
// the same counts between steps, for the loop is deterministic: the state
// at the first step past the bound follows from the steps since then. Only
// the last kRemembered steps are kept, so a longer cycle goes unnoticed and
// the loop runs on as it would have; so does one that adds no rounds.

#include <cstddef>
#include <deque>
#include <utility>

template <class State>
class KelStepRepeats {
public:
  static constexpr std::size_t kRemembered = 4;

  // At a step held at `round`, within the bound, with `state`: the state the
  // loop would hold at its first step past `bound` where state has come
  // back; null else.
  const State* Last(std::size_t round, const State& state, std::size_t bound)
  {
    m_Steps.emplace_back(round, state);
    if (m_Steps.size() > kRemembered + 1)
      m_Steps.pop_front();
    const std::size_t now = m_Steps.size() - 1;
    for (std::size_t k = now; k-- > 0;) {
      if (m_Steps[k].second == state)
        return Beyond(k, now, bound);
    }
    return nullptr;
  }

private:
  // Steps k + 1 .. now come round again and again, each as many rounds after
  // the one before as the first time.
  const State* Beyond(std::size_t k, std::size_t now, std::size_t bound) const
  {
    const std::size_t period = now - k;
    // A cycle that adds no rounds never reaches the bound.
    if (m_Steps[now].first == m_Steps[k].first)
      return nullptr;
    std::size_t at = m_Steps[now].first;
    for (std::size_t step = 0;; ++step) {
      const std::size_t from = k + step % period;
      at += m_Steps[from + 1].first - m_Steps[from].first;
      if (at > bound)
        return &m_Steps[from + 1].second;
    }
  }

  std::deque<std::pair<std::size_t, State>> m_Steps;
};
