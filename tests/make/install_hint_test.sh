#!/bin/sh
# install_hint_test.sh MAKE SOURCE_DIR: a user who is not root and lacks packages is told
# one command to paste, `sudo apt-get install -y` and every missing package on ONE line,
# and make stops. `id -u` is answered as a plain user's and apt-get is a stand-in that
# fails, so nothing is installed whoever runs the test.
make=$1
source=$2
shims=$(mktemp -d)
trap 'rm -rf "$shims"' EXIT
printf '#!/bin/sh\n[ "$1" = -u ] && { echo 1000; exit 0; }\nexec /usr/bin/id "$@"\n' > "$shims/id"
printf '#!/bin/sh\necho "apt-get ran: $*"\nexit 1\n' > "$shims/apt-get"
chmod +x "$shims/id" "$shims/apt-get"
said=$(PATH="$shims:$PATH" "$make" -s -C "$source" deps \
       PACKAGES="kestrawin-missing-one coreutils kestrawin-missing-two" 2>&1)
status=$?
hint=$(printf '%s\n' "$said" | grep -v '^make')
wanted="missing packages; run: sudo apt-get install -y kestrawin-missing-one kestrawin-missing-two"
if [ $status = 0 ] || [ "$hint" != "$wanted" ]; then
  echo "make deps said (status $status):"
  printf '%s\n' "$said"
  echo "expected one line: $wanted"
  exit 1
fi
echo "the install hint is one line to paste"
