#!/bin/bash
# Runs inside the X server that test.sh started: both test suites, then the
# timed fuzzing runs. Reports every failing stage and exits non-zero if any.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
ROOT=$(pwd)
JOBS=$(nproc)
FUZZ_SECONDS=${FUZZ_SECONDS:-30}
failed=()

echo "=== plain build: tests"
ctest --test-dir build -j"$JOBS" --output-on-failure || failed+=("plain tests")

. tools/sanitizer-env.sh

echo "=== sanitizer build: tests"
ctest --test-dir build-asan -j"$JOBS" --output-on-failure || failed+=("sanitizer tests")

echo "=== fuzzing, ${FUZZ_SECONDS} s per target"
if [ -s build-asan/fuzzers.txt ]; then
    while read -r name; do
        [ -z "$name" ] && continue
        corpus="build-asan/fuzz-corpus/$name"
        artifacts="build-asan/fuzz-artifacts/$name"
        rm -rf "$corpus" "$artifacts"
        mkdir -p "$corpus" "$artifacts"
        "build-asan/tests/fuzz/$name/seed_$name" "$corpus"
        echo "--- fuzz_$name"
        # From the seeds alone: the kept regression inputs are replayed in
        # full by CTest (fuzz_replay_<name>), and here a large one would
        # raise libFuzzer's length limit for every input it makes.
        if ! "build-asan/tests/fuzz/$name/fuzz_$name" -max_total_time="$FUZZ_SECONDS" -timeout=10 \
                -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
                "$corpus" > "build-asan/fuzz-$name.log" 2>&1; then
            tail -n 60 "build-asan/fuzz-$name.log"
            failed+=("fuzz_$name")
        else
            # "Done N runs in S second(s)": the target's rate from its seeds.
            sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 \2/p' "build-asan/fuzz-$name.log" |
                awk -v n="$name" '{ printf "fuzz_%s: %d inputs in %d s, %d a second\n", n, $1, $2, $2 ? $1 / $2 : 0 }'
        fi
    done < build-asan/fuzzers.txt
fi

if [ ${#failed[@]} -ne 0 ]; then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "all tests passed"
