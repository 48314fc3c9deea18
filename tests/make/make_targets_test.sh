#!/bin/sh
# make_targets_test.sh MAKE SOURCE_DIR: each entry point of the Makefile builds the targets
# it needs and no more, as its dry run prints them (`make -n`, nothing runs).
# A table: entry point, then the only `cmake --build` line its recipe may hold.
make=$1
source=$2
failed=0
while read -r entry wanted; do
  [ -z "$entry" ] && continue
  builds=$("$make" -n -C "$source" BUILD=/nonexistent/build JOBS=2 "$entry" | grep 'cmake --build')
  if [ "$builds" != "$wanted" ]; then
    echo "make $entry builds:"
    echo "${builds:-  nothing}"
    echo "expected only: $wanted"
    failed=1
  fi
done <<TABLE
play cmake --build /nonexistent/build -j 2 --target kestrawin
screens cmake --build /nonexistent/build -j 2 --target kestrawin
TABLE
[ $failed = 0 ] && echo "make play and make screens build the game alone"
exit $failed
