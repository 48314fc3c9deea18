#!/bin/sh
# build_deps.sh: builds the C libraries the web edition links (zlib, libpng, jansson) from
#        Debian's source packages with emscripten, into a prefix under the web build folder.
# Usage: platform/web/build_deps.sh BUILD_DIR   (make web calls it; a finished build is kept)
# Depends on: apt-get source (a deb-src entry, which make web adds), dpkg-dev, emcmake, cmake, ninja.
set -eu
build=$(realpath -m "$1")
prefix="$build/deps"
stamp="$prefix/.built-zlib-libpng-jansson"
[ -f "$stamp" ] && exit 0
src="$build/deps-src"
rm -rf "$src" "$prefix"
mkdir -p "$src" "$prefix"
cd "$src"
# A deb-src entry whose lists were never fetched finds nothing: fetch them once and retry.
if ! apt-get source -qq zlib libpng1.6 jansson >/dev/null 2>&1; then
  rm -rf "${src:?}"/*
  if [ "$(id -u)" = 0 ]; then apt-get update -qq; fi
  apt-get source zlib libpng1.6 jansson
fi
dir_of() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }
cmake_lib() {  # name, then CMake options
  name=$1; shift
  emcmake cmake -S "$(dir_of "$name")" -B "$src/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >/dev/null
  cmake --build "$src/build-$name" >/dev/null
  cmake --install "$src/build-$name" >/dev/null
}
# Debian's zlib source leaves out the files its CMake build names, so its own configure.
(cd "$(dir_of zlib)" && emconfigure ./configure --static --prefix="$prefix" >/dev/null && emmake make -s install >/dev/null)
cmake_lib libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_lib jansson -DJANSSON_BUILD_DOCS=OFF -DJANSSON_WITHOUT_TESTS=ON -DJANSSON_EXAMPLES=OFF
touch "$stamp"
echo "web dependencies built into $prefix"
