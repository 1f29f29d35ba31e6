#!/bin/bash
# Builds the engine twice (plain, and with address/undefined-behaviour
# sanitizers plus the fuzz targets) and runs every test of both builds,
# then each fuzz target for a while, all under one virtual X server.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

./tools/setup.sh

# sources <name patterns...>: the project's files of those names, as git
# tracks them; in a copy without git's records (an unpacked archive), every
# such file outside the build folders.
sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z -- "$@"
    else
        local names=() pattern
        for pattern in "$@"; do
            names+=(${names[@]:+-o} -name "$pattern")
        done
        find . -path './build*' -prune -o -type f \( "${names[@]}" \) -print0
    fi
}

# The written conventions, kept: the sources as .clang-format lays them
# out, and the shell scripts as shellcheck finds nothing in them.
sources '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run -Werror
{ sources '*.sh'; printf '.ci/run\0'; } | xargs -0 shellcheck

# ENGINE_STRICT: warnings, shadowing and C-style casts are errors.
JOBS=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_STRICT=ON >/dev/null
cmake --build build -j"$JOBS"
CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DENGINE_SANITIZE=ON -DENGINE_FUZZ=ON -DENGINE_STRICT=ON >/dev/null
cmake --build build-asan -j"$JOBS"

# xvfb-run now and then fails to bring its server up ("Couldn't open X11
# display"); the marker tells that apart from failing tests. -noreset: by
# default the server resets whenever its last client leaves, and a test
# connecting during that reset is refused.
marker="$ROOT/build/.x-server-started"
for attempt in 1 2 3 4 5; do
    rm -f "$marker"
    set +e
    # The single quotes are meant: the inner shell expands its own arguments.
    # shellcheck disable=SC2016
    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
        sh -c 'touch "$1"; shift; exec "$@"' sh "$marker" "$ROOT/tools/run-tests.sh"
    rc=$?
    set -e
    if [ -e "$marker" ]; then
        exit $rc
    fi
    echo "test.sh: the X server did not start (attempt $attempt), retrying" >&2
    sleep 3
done
echo "test.sh: could not start an X server" >&2
exit 1
