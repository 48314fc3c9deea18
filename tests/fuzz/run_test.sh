#!/bin/sh
# run_test.sh RUN_SH: a target that is not one of the fuzz targets stops run.sh, fuzzing or
# merging, with a non-zero status and the list of targets, before it makes any folder: the
# source tree's corpus and the build folder stay as they were. Each case runs a copy of
# run.sh in a tree of its own, beside one target's source file.
run=$1
failed=0
while read -r name args; do
  [ -z "$name" ] && continue
  tree=$(mktemp -d)
  mkdir -p "$tree/tests/fuzz/corpus" "$tree/build"
  cp "$run" "$tree/tests/fuzz/run.sh"
  : > "$tree/tests/fuzz/scene_fuzz.cpp"
  : > "$tree/tests/fuzz/seeds.txt"
  # shellcheck disable=SC2086
  err=$(cd "$tree" && bash tests/fuzz/run.sh $args 2>&1 >/dev/null)
  status=$?
  made=$(cd "$tree" && find tests/fuzz/corpus build -mindepth 1 | tr '\n' ' ')
  rm -rf "$tree"
  if [ $status = 0 ] || [ -n "$made" ] || [ "$err" != "run.sh: no fuzz target 'nonexistent'; the targets are: scene" ]; then
    echo "$name: status $status, said '$err', made: ${made:-nothing}"
    failed=1
  fi
done <<TABLE
fuzzing build 1 nonexistent
fuzzing-among-known build 1 scene nonexistent
merging --merge build nonexistent
TABLE
[ $failed = 0 ] && echo "an unknown fuzz target is refused and leaves the trees alone"
exit $failed
