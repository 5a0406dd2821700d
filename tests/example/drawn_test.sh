#!/usr/bin/env bash
# The example tests' rsvg-convert (tests/example/drawn): a sheet it keeps
# gives the very bytes the drawing gives, a changed sheet is drawn anew, and
# without a store it can write it draws.
#   drawn_test.sh RSVG_CONVERT SCRATCH_FOLDER
set -uo pipefail
real=$1
scratch=$2
drawn=$(cd "$(dirname "$0")/drawn" && pwd)/rsvg-convert
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch" && mkdir -p "$scratch" || fail "no scratch folder $scratch"
sheet() { printf '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="%s" height="5"/></svg>' "$1"; }
sheet 7 >"$scratch/a.svg"
sheet 9 >"$scratch/b.svg"
"$real" <"$scratch/a.svg" >"$scratch/a.png" && "$real" <"$scratch/b.svg" >"$scratch/b.png" || fail "$real cannot draw"
export PLN_RSVG_CONVERT=$real PLN_RSVG_STORE=$scratch/store
for round in first kept; do
  "$drawn" <"$scratch/a.svg" >"$scratch/got.png" && cmp -s "$scratch/a.png" "$scratch/got.png" ||
    fail "the $round drawing of a sheet differs from rsvg-convert's"
done
[ "$(find "$scratch/store" -type f | wc -l)" = 1 ] || fail "the store does not hold the one sheet drawn"
"$drawn" <"$scratch/b.svg" >"$scratch/got.png" && cmp -s "$scratch/b.png" "$scratch/got.png" ||
  fail "a changed sheet gives the picture kept for another"
PLN_RSVG_STORE=/proc/no-store "$drawn" <"$scratch/a.svg" >"$scratch/got.png" && cmp -s "$scratch/a.png" "$scratch/got.png" ||
  fail "without a store it can write, the sheet is not drawn"
echo "rsvg-convert of the example tests: kept sheets are the drawing's bytes"
