#!/bin/sh
# repeat.sh: the sanitized build run again and again, to show that what passes once passes
# every time (a crash at exit that comes one run in fifty does not show in one run).
#   tests/sanitizer/repeat.sh BUILD SUITES SCENARIO_RUNS [LOADED_SUITE]
# runs the whole sanitized suite SUITES times in a row (ctest in BUILD, as make test-asan
# does), the LOADED_SUITE-th of them (default: the last) with the machine loaded by busy
# loops on half its cores, then the map-suggestion scenario SCENARIO_RUNS times, four at a
# time; prints each run's result and the totals, and exits 1 when any run failed.
# Depends on: a build configured with -DKESTRAWIN_SANITIZE=ON, ctest, nproc.
set -u
build=$(cd "${1:?usage: repeat.sh BUILD SUITES SCENARIO_RUNS [LOADED_SUITE]}" && pwd) || exit 2
suites=${2:?}
runs=${3:?}
loaded=${4:-$suites}
jobs=${JOBS:-6}
root=$(cd "$(dirname "$0")/../.." && pwd)
failed=0

busy_pids=""
load_machine() {
  n=$(( $(nproc) / 2 )); [ "$n" -ge 1 ] || n=1
  for _ in $(seq "$n"); do sh -c 'while :; do :; done' & busy_pids="$busy_pids $!"; done
}
unload_machine() {
  for pid in $busy_pids; do kill "$pid" 2>/dev/null; done
  busy_pids=""
}
trap unload_machine EXIT INT TERM

for i in $(seq "$suites"); do
  [ "$i" = "$loaded" ] && load_machine
  log="$build/repeat-suite-$i.log"
  if (cd "$build" && ctest -j "$jobs" -E '^assets\.(greybox|sounds)$' > "$log" 2>&1); then
    result=passed
  else
    result="FAILED ($(grep -c '\*\*\*' "$log") tests; see $log)"
    failed=$((failed + 1))
  fi
  echo "suite run $i$([ "$i" = "$loaded" ] && echo ' (machine loaded)'): $result"
  [ "$i" = "$loaded" ] && unload_machine
done

scenario_failed=0
i=0
while [ "$i" -lt "$runs" ]; do
  pids=""
  for _ in 1 2 3 4; do
    [ "$i" -lt "$runs" ] || break
    i=$((i + 1))
    "$build/platform/desktop/kestrawin" --script "$root/tests/scenarios/map_suggestion.scn" \
      > "$build/repeat-map-$i.log" 2>&1 &
    pids="$pids $!:$i"
  done
  for entry in $pids; do
    if wait "${entry%%:*}"; then rm -f "$build/repeat-map-${entry#*:}.log"; else scenario_failed=$((scenario_failed + 1)); fi
  done
done

echo "whole sanitized suite: $((suites - failed)) of $suites runs passed"
echo "map_suggestion under the sanitizers: $((runs - scenario_failed)) of $runs runs passed (failures' logs kept as $build/repeat-map-N.log)"
[ "$failed" -eq 0 ] && [ "$scenario_failed" -eq 0 ]
