#!/bin/sh
# Builds and runs the image reader and texture registry benchmark (under a
# virtual X server for the registry part) and prints its ratios.
# Usage: bench/platform/run.sh [build folder, default build]
set -eu
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
cmake --build "$BUILD" --target bench_platform -j8 >/dev/null
xvfb-run -a -s "-screen 0 1024x768x24" "$BUILD/bench/platform/bench_platform"
