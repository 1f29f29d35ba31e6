#!/bin/sh
# Builds and runs the image reader and texture registry benchmark (under a
# virtual X server for the registry part) and prints its ratios; then the
# PNG reader beside libpng on the same files (min and median of the ratio
# reader / libpng over alternating rounds, 1024 and 2048 pixels square).
# Usage: bench/platform/run.sh [build folder, default build]
set -eu
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
cmake --build "$BUILD" --target bench_platform bench_png_decode -j8 >/dev/null
xvfb-run -a -s "-screen 0 1024x768x24" "$BUILD/bench/platform/bench_platform"
"$BUILD/bench/platform/bench_png_decode"
