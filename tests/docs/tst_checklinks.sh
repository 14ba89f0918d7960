#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tst_checklinks.sh CHECKLINKS: the docs' link check (scripts/checklinks.py)
# over its fixtures. good.md holds every kind of link that leads somewhere and
# every kind that is not followed: it must pass, silently. broken.md holds a
# good link among broken ones of each kind (file, anchor, picture, a folder
# shown as a picture, reference): the check must fail and name exactly the
# broken ones, each with its line and why (broken.expected).
set -u
checker=$1
cd "$(dirname "${BASH_SOURCE[0]}")/fixtures" || exit 1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

out=$(python3 "$checker" good.md) || fail "good.md's links all lead somewhere, yet the check failed: $out"
[ -z "$out" ] || fail "the check printed something for good.md: $out"

out=$(python3 "$checker" good.md broken.md)
status=$?
[ "$status" -eq 1 ] || fail "the check of broken.md ended with status $status, not 1"
diff -u broken.expected - <<<"$out" >/dev/null \
  || fail "the check did not name exactly the broken links (- expected, + named):
$(diff -u broken.expected - <<<"$out" | tail -n +3)"

[ "$failures" -eq 0 ] || exit 1
echo "checklinks: good.md passes, broken.md's $(wc -l <broken.expected) broken links are named"
