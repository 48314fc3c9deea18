#!/bin/sh
# make_targets_test.sh MAKE SOURCE_DIR: each entry point of the Makefile builds the targets
# and installs the Debian packages it needs and no more, as its dry run prints them
# (`make -n`, nothing runs).
# The first table: entry point, then the only `cmake --build` line its recipe may hold.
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

# The second table: entry point, packages it installs, packages it must not install. make
# test installs what every test needs (the generator's tests draw and sound); play and
# screens stay light.
while read -r entry wanted unwanted; do
  [ -z "$entry" ] && continue
  installs=" $("$make" -n -C "$source" BUILD=/nonexistent/build JOBS=2 "$entry" 2>/dev/null |
               sed -n 's/.*for p in \([^;]*\);.*/\1/p' | tr '\n' ' ') "
  for p in $(echo "$wanted" | tr ',' ' '); do
    case $installs in *" $p "*) ;; *) echo "make $entry does not install $p"; failed=1 ;; esac
  done
  for p in $(echo "$unwanted" | tr ',' ' '); do
    case $installs in *" $p "*) echo "make $entry installs $p, which it does not need"; failed=1 ;; esac
  done
done <<TABLE
play libsdl2-dev,libgles-dev python3-cairo,fonts-comfortaa,festival,fluidsynth,chromium,clang
screens libsdl2-dev,python3-cairo,fonts-comfortaa festival,festvox-us-slt-hts,lame,sox,fluidsynth,fluid-soundfont-gm,python3-mido
test libgtest-dev,mpg123,xvfb,python3-cairo,fonts-comfortaa,festival,festvox-us-slt-hts,lame,sox,libsox-fmt-mp3,fluidsynth,fluid-soundfont-gm,python3-mido,chromium,emscripten clang
TABLE
[ $failed = 0 ] && echo "make play and make screens build the game alone; each entry point installs what it needs"
exit $failed
