#!/usr/bin/env bash
# The store's permission tests as an ordinary user. Root writes through read-only files and
# folders, so when the tests run as root those three skip; this runs them again as 'nobody', on
# a copy of the test program in a temporary folder, with that folder as nobody's temp and home.
# Not run as root, the tests already ran for real: this one is skipped (exit 77).
#
#     tests/engine/prefs/unprivileged_test.sh PATH/TO/orcade_tests
set -euo pipefail

bin=${1:?usage: unprivileged_test.sh PATH/TO/orcade_tests}
filter='FilePrefStoreTest.ReadOnlyStoreIsLeftExactlyAsItWas'
filter+=':FilePrefStoreTest.NoStoreInAFolderThatCannotBeWritten'
filter+=':FilePrefStoreTest.GarbageThatCannotBeMovedIsKept'
if [ "$(id -u)" != 0 ]; then
  echo "unprivileged_test: not root, the permission tests ran as this user"
  exit 77
fi
user=nobody
group=$(id -gn "$user")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "unprivileged_test: $*" >&2; exit 1; }
cp "$bin" "$tmp/orcade_tests"
mkdir "$tmp/work"
chown "$user:$group" "$tmp/work"
chmod 755 "$tmp" "$tmp/orcade_tests"

set +e
out=$(cd "$tmp/work" && env HOME="$tmp/work" TMPDIR="$tmp/work" \
  setpriv --reuid="$user" --regid="$group" --clear-groups -- "$tmp/orcade_tests" --gtest_filter="$filter" 2>&1)
status=$?
set -e
echo "$out"
[ "$status" -eq 0 ] || fail "the permission tests failed as $user (exit $status)"
! grep -q '^\[  SKIPPED \]' <<<"$out" || fail "a permission test skipped as $user"
grep -q '^\[  PASSED  \] 3 tests' <<<"$out" || fail "the three permission tests did not all run"
