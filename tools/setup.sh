#!/bin/sh
# Installs what the engine, its tests and its demonstration need, from Debian's packages.
# Safe to run again: apt-get runs only when a package is missing.
set -eu

PACKAGES="libsdl1.2-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libglew-dev \
libfreetype-dev zlib1g-dev fonts-dejavu-core libgtest-dev cmake make g++ clang libclang-rt-14-dev \
xvfb xauth libx11-dev libxtst-dev lua5.4 python3 libpng-dev llvm clang-format shellcheck git"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "installing:$missing" >&2
$SUDO apt-get update
# $missing is a list of package names: split on purpose.
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
