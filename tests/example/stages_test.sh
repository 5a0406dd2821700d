#!/usr/bin/env bash
# scripts/stages' reading of CTest's log: a skipped test is neither a pass
# nor a failure, and the skips are said to need root only when every one
# of them is labelled so and the runner is not root.
#   stages_test.sh STAGES SCRATCH_FOLDER
set -uo pipefail
stages=$1
scratch=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch" && mkdir -p "$scratch" || fail "no scratch folder $scratch"
source "$stages"
trap - EXIT
# A build folder of four tests, one a suite of three cases, one labelled
# as needing root, and the log of a run of them.
printf '%s\n' 'add_test(Suite true)' 'add_test(rooted true)' 'set_tests_properties(rooted PROPERTIES LABELS needs_root)' \
  'add_test(plain true)' 'add_test(broken true)' >"$scratch/CTestTestfile.cmake"
echo "Suite 3" >"$scratch/a_suites.txt"
cat >"$scratch/run.log" <<'LOG'
    Start 1: Suite
1/4 Test #2: rooted ...........................***Skipped   0.01 sec
2/4 Test #1: Suite ............................   Passed    0.40 sec
LOG
[ "$(ctest_progress 4 "$scratch/run.log")" = "2 of 4 tests done, 0 failed, 1 skipped" ] ||
  fail "progress with a skip: $(ctest_progress 4 "$scratch/run.log")"
# CTest's summary counts the skips among the passes.
cat >>"$scratch/run.log" <<'LOG'
3/4 Test #4: broken ...........................***Failed    0.02 sec
4/4 Test #3: plain ............................***Skipped   0.01 sec

75% tests passed, 1 tests failed out of 4
LOG
[ "$(ctest_progress 4 "$scratch/run.log")" = "4 of 4 tests done, 1 failed, 2 skipped" ] ||
  fail "progress with a failure and skips: $(ctest_progress 4 "$scratch/run.log")"
[ "$(ctest_passed "$scratch/run.log")" = 1 ] || fail "passed: $(ctest_passed "$scratch/run.log")"
# The suite's three cases ran; the two skipped tests' none did.
[ "$(ctest_cases "$scratch" 4 "$scratch/run.log")" = 4 ] || fail "cases: $(ctest_cases "$scratch" 4 "$scratch/run.log")"
[ "$(ctest_cases "$scratch" 4)" = 6 ] || fail "cases of a run without a log: $(ctest_cases "$scratch" 4)"
# A skip that is not labelled takes the remark away.
[ "$(ctest_skips "$scratch" "$scratch/run.log")" = ", 2 skipped" ] || fail "mixed skips: $(ctest_skips "$scratch" "$scratch/run.log")"
sed -i '/plain/d' "$scratch/run.log"
rooted=", 1 skipped (they need root)"
[ "$(id -u)" != 0 ] || rooted=", 1 skipped"
[ "$(ctest_skips "$scratch" "$scratch/run.log")" = "$rooted" ] || fail "a skip that needs root: $(ctest_skips "$scratch" "$scratch/run.log")"
sed -i '/rooted/d' "$scratch/run.log"
[ -z "$(ctest_skips "$scratch" "$scratch/run.log")" ] && [ "$(ctest_progress 4 "$scratch/run.log")" = "2 of 4 tests done, 1 failed" ] ||
  fail "no skip: \"$(ctest_skips "$scratch" "$scratch/run.log")\", $(ctest_progress 4 "$scratch/run.log")"
rm -rf "$scratch"
echo ok
