#!/bin/bash
# Times the script interpreter against lua5.4 on the same work, as whole
# processes run in turn (ours, Lua's, ours, ...) for a number of rounds, and
# prints the min and median of each ratio of their CPU times (user and
# system); then how our time grows with ten times the work, and the memory
# and parse time of a script of a million statements.
#
#   bench/script/run.sh [build-folder]     (default: build; build it first)
#   ROUNDS=9 bench/script/run.sh           (rounds, at least 5; default 7)
#
# Targets: the loop within 1.5 times Lua's time, the calls within 2 times,
# the string within 0.75 times; ten times the work within 11 times the time;
# at most 120 bytes of peak resident memory a statement «x = 1;»; a million
# of them parsed within 0.5 s.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
BENCH="$BUILD/bench/script/script_bench"
ROUNDS=${ROUNDS:-7}
[ -x "$BENCH" ] || { echo "run.sh: $BENCH is missing; build first" >&2; exit 1; }
command -v lua5.4 >/dev/null || { echo "run.sh: lua5.4 is missing (tools/setup.sh installs it)" >&2; exit 1; }
[ "$ROUNDS" -ge 5 ] || { echo "run.sh: ROUNDS must be at least 5" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# ours <case> <n>: the work in this interpreter's language
ours() {
    case $1 in
    loop) echo "i = 0; s = 0; while (i < $2) { s = s + i; i = i + 1; }" ;;
    calls) echo "func add(a, b) { r = a + b; } i = 0; while (i < $2) { add(i, 1); i = i + 1; }" ;;
    string) echo "s = \"\"; i = 0; while (i < $2) { s = s + \"x\"; i = i + 1; }" ;;
    esac
}

# lua <case> <n>: the same work in Lua, with global variables as ours has
lua() {
    case $1 in
    loop) echo "i = 0; s = 0; while i < $2 do s = s + i; i = i + 1 end" ;;
    calls) echo "function add(a, b) r = a + b end; i = 0; while i < $2 do add(i, 1); i = i + 1 end" ;;
    string) echo "s = \"\"; i = 0; while i < $2 do s = s .. \"x\"; i = i + 1 end" ;;
    esac
}

# cpu <command...>: the CPU seconds the whole process took
cpu() {
    local TIMEFORMAT='%U %S'
    { time "$@" > /dev/null 2> /dev/null; } 2>&1 | awk '{ printf "%.4f\n", $1 + $2 }'
}

# summary: "min median" of the numbers on standard input
summary() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.2f %.2f\n", v[1], m }'
}

printf "%-30s %9s %9s %11s %11s %13s\n" "case" "ours s" "lua s" "ratio min" "ratio med" "x10 growth"
for spec in "loop 3000000 a loop of 3,000,000 passes" \
            "calls 600000 600,000 two-parameter calls" \
            "string 10000 a 10,000-character string"; do
    read -r name n label <<< "$spec"
    ours "$name" "$n" > "$WORK/ours.txt"
    ours "$name" $((n * 10)) > "$WORK/ours10.txt"
    lua "$name" "$n" > "$WORK/case.lua"
    : > "$WORK/ratios"
    : > "$WORK/growths"
    : > "$WORK/ours"
    : > "$WORK/luas"
    for _ in $(seq "$ROUNDS"); do
        a=$(cpu "$BENCH" run "$WORK/ours.txt")
        b=$(cpu lua5.4 "$WORK/case.lua")
        c=$(cpu "$BENCH" run "$WORK/ours10.txt")
        echo "$a" >> "$WORK/ours"
        echo "$b" >> "$WORK/luas"
        awk -v a="$a" -v b="$b" 'BEGIN { print (b > 0 ? a / b : 0) }' >> "$WORK/ratios"
        awk -v a="$a" -v c="$c" 'BEGIN { print (a > 0 ? c / a : 0) }' >> "$WORK/growths"
    done
    read -r _ a < <(summary < "$WORK/ours")
    read -r _ b < <(summary < "$WORK/luas")
    read -r rmin rmed < <(summary < "$WORK/ratios")
    read -r _ gmed < <(summary < "$WORK/growths")
    printf "%-30s %9s %9s %11s %11s %13s\n" "$label" "$a" "$b" "$rmin" "$rmed" "$gmed"
done

# A million statements «x = 1;»: peak resident memory of a run, and the time
# the parse takes.
awk 'BEGIN { for (i = 0; i < 1000000; ++i) print "x = 1;" }' > "$WORK/million.txt"
: > "$WORK/memory"
: > "$WORK/parse"
for _ in $(seq "$ROUNDS"); do
    "$BENCH" memory "$WORK/million.txt" >> "$WORK/memory"
    "$BENCH" parse "$WORK/million.txt" >> "$WORK/parse"
done
read -r _ kmed < <(summary < "$WORK/memory")
read -r pmin pmed < <(summary < "$WORK/parse")
awk -v k="$kmed" 'BEGIN { printf "1,000,000 statements: peak resident %.0f KB, %.0f bytes a statement\n", k, k * 1024 / 1000000 }'
echo "their parse: min $pmin s, median $pmed s"
echo "targets: loop ratio <= 1.5, calls ratio <= 2, string ratio <= 0.75, growth <= 11, <= 120 bytes a statement, parse <= 0.5 s"
