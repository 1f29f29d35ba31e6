#!/bin/bash
# Builds the engine and runs the demonstration from data/.
# Without a display it runs under a virtual X server for a few seconds,
# saves a screenshot and prints its path, then ends it with Escape.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

./tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

if [ -n "${DISPLAY:-}" ]; then
    cd data
    exec "$ROOT/build/app/demo"
fi

exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$ROOT/tools/headless-demo.sh"
