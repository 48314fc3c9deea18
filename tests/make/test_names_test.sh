#!/bin/sh
# test_names_test.sh CTEST BUILD_DIR: every test CTest lists has a readable, stable name —
# none carries the printed parameter (" # GetParam() = ...") or ends in a bare case index
# ("/3"); a parameterised suite names its cases with a generator (tests/support/test_names.h).
names=$(cd "$2" && "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "ctest -N listed no tests in $2"; exit 1; }
bad=$(printf '%s\n' "$names" | grep -E '#|GetParam|/[0-9]+$')
if [ -n "$bad" ]; then
  echo "test names that carry a parameter or an index (give the suite a name generator):"
  printf '%s\n' "$bad" | cut -c1-160
  exit 1
fi
echo "$(printf '%s\n' "$names" | wc -l) test names, all readable"
