#!/bin/sh
# Builds and runs the models benchmark: the MilkShape reader's load time
# against the floor of reading the same file line by line, their ratio over
# alternating rounds (min and median), on the benchmark's own file and on
# one of the shape exported files have; the same as whole processes (a
# fresh process that loads the file once against one that reads its lines
# once, with the start-up of one that does nothing, in turn), with their
# page faults; and two subdivision passes on the teapot.
# Usage: bench/models/run.sh [build folder, default build] [rounds, default 15]
set -eu
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
ROUNDS=${2:-15}
cmake --build "$BUILD" --target bench_models -j8 >/dev/null
"$BUILD/bench/models/bench_models" "$ROUNDS"
