#!/usr/bin/env bash
# run.sh --merge BUILD [TARGET...]: adds to tests/fuzz/corpus/<target> the fewest inputs of
# the working corpus that reach code the seeds and the corpus do not (libFuzzer's merge).
# run.sh BUILD SECONDS [TARGET...]: fuzzes each target of a fuzzing build (default: all)
# for SECONDS, on a working corpus under BUILD/fuzz-corpus/<target> that starts from the
# real files of seeds.txt and grows from run to run, with tests/fuzz/corpus/<target> and
# <target>.dict beside it. Prints one line of figures per target; a target that crashed,
# leaked, timed out or failed a check leaves its input under BUILD/fuzz-findings/<target>/
# and makes the run fail. Findings worth keeping go into tests/fuzz/corpus/<target>/, where
# CTest replays them with every build.
set -uo pipefail
merge=0
if [ "${1:-}" = --merge ]; then
  merge=1
  shift
fi
build=$(cd "$1" && pwd)
shift
if [ $merge = 0 ]; then
  seconds=$1
  shift
fi
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
# The targets are the <target>_fuzz.cpp files here; a name that is none of them stops the
# run before any folder is made.
known=$(cd "$here" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//' | paste -sd ' ')
targets=("$@")
[ ${#targets[@]} -gt 0 ] || read -ra targets <<< "$known"
for target in "${targets[@]}"; do
  if [ ! -f "$here/${target}_fuzz.cpp" ]; then
    echo "run.sh: no fuzz target '$target'; the targets are: $known" >&2
    exit 2
  fi
done

# Copies the seed files of a target into its working corpus (names carry their folder).
seed() {
  local target=$1 work=$2 glob file
  while read -r name glob; do
    [ "$name" = "$target" ] || continue
    for file in $source_root/$glob; do
      [ -f "$file" ] && cp -n "$file" "$work/$(echo "${file#$source_root/}" | tr '/' '_')"
    done
  done < <(grep -v '^#' "$here/seeds.txt")
}

# The seeds and the committed corpus count as covered already; only what the working
# corpus adds beyond them is copied in, and only inputs of at most 8 KB (larger ones are
# mostly the real files with a change, and would make the corpus heavy for little).
merge_into_corpus() {
  local target=$1 base kept candidates
  base=$(mktemp -d)
  candidates=$(mktemp -d)
  seed "$target" "$base"
  cp "$here/corpus/$target"/* "$base" 2>/dev/null
  ls "$base" > "$base.before"
  find "$build/fuzz-corpus/$target" -type f -size -8193c -exec cp {} "$candidates" \;
  "$build/tests/fuzz/fuzz_$target" -merge=1 "$base" "$candidates" > "$build/fuzz-logs/$target.merge.log" 2>&1
  kept=0
  for file in $(ls "$base" | sort | comm -13 "$base.before" -); do
    cp "$base/$file" "$here/corpus/$target/"
    kept=$((kept + 1))
  done
  echo "$target: $kept inputs added to tests/fuzz/corpus/$target"
  rm -rf "$base" "$base.before" "$candidates"
}

if [ $merge = 1 ]; then
  for target in "${targets[@]}"; do
    mkdir -p "$build/fuzz-logs" "$here/corpus/$target"
    merge_into_corpus "$target"
  done
  exit 0
fi

failed=0
printf '%-12s %12s %8s %10s %14s\n' target executions seconds corpus "corpus bytes"
for target in "${targets[@]}"; do
  work=$build/fuzz-corpus/$target
  findings=$build/fuzz-findings/$target/
  log=$build/fuzz-logs/$target.log
  mkdir -p "$work" "$findings" "$(dirname "$log")" "$here/corpus/$target"
  seed "$target" "$work"
  dict=()
  [ -f "$here/$target.dict" ] && dict=(-dict="$here/$target.dict")
  start=$(date +%s%N)
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
      -artifact_prefix="$findings" "${dict[@]}" "$work" "$here/corpus/$target" > "$log" 2>&1
  status=$?
  elapsed=$(( ($(date +%s%N) - start) / 1000000000 ))
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  files=$(find "$work" "$here/corpus/$target" -type f | wc -l)
  bytes=$(find "$work" "$here/corpus/$target" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
  printf '%-12s %12s %8s %10s %14s\n' "$target" "${runs:-?}" "$elapsed" "$files" "$bytes"
  if [ $status -ne 0 ]; then
    failed=1
    echo "  $target failed (exit $status): see $log and $findings"
  fi
done
exit $failed
