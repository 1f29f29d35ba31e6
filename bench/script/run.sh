#!/bin/bash
# Times the script interpreter against lua5.4 on the same work, in the same
# run, and prints their ratio; then runs each case with ten times the work
# to check that the time grows linearly (a growth near 10).
#
#   bench/script/run.sh [build-folder]     (default: build; build it first)
#
# Each figure is the best of three runs, measured inside the process (the
# interpreter around RunFile, Lua with os.clock around the same loop).
# Targets: the million-pass loop within 30 times Lua's time; every growth at
# most about 10.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
BENCH="$BUILD/bench/script/script_bench"
[ -x "$BENCH" ] || { echo "run.sh: $BENCH is missing; build first" >&2; exit 1; }
command -v lua5.4 >/dev/null || { echo "run.sh: lua5.4 is missing (tools/setup.sh installs it)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
REPEATS=3

# ours <name> <n>: the case in this interpreter's language
ours() {
    case $1 in
    loop) echo "i = 0; s = 0; while (i < $2) { s = s + i; i = i + 1; }" ;;
    calls) echo "func add(a, b) { r = a + b; } i = 0; while (i < $2) { add(i, 1); i = i + 1; }" ;;
    string) echo "s = \"\"; i = 0; while (i < $2) { s = s + \"x\"; i = i + 1; }" ;;
    esac
}

# lua <name> <n>: the same work in Lua, with global variables as ours has
lua() {
    local body
    case $1 in
    loop) body="i = 0; s = 0; while i < $2 do s = s + i; i = i + 1 end" ;;
    calls) body="function add(a, b) r = a + b end; i = 0; while i < $2 do add(i, 1); i = i + 1 end" ;;
    string) body="s = \"\"; i = 0; while i < $2 do s = s .. \"x\"; i = i + 1 end" ;;
    esac
    cat <<LUA
local best
for _ = 1, $REPEATS do
  local t = os.clock()
  $body
  t = os.clock() - t
  if not best or t < best then best = t end
end
print(string.format("%.6f", best))
LUA
}

time_ours() { ours "$1" "$2" > "$WORK/case.txt"; "$BENCH" "$WORK/case.txt" "$REPEATS"; }
time_lua() { lua "$1" "$2" > "$WORK/case.lua"; lua5.4 "$WORK/case.lua"; }

printf "%-28s %10s %10s %8s %12s %8s\n" "case" "ours s" "lua s" "ratio" "ours x10 s" "growth"
for spec in "loop 1000000 a loop of 1,000,000 passes" \
            "calls 100000 100,000 two-parameter calls" \
            "string 10000 a 10,000-character string"; do
    read -r name n label <<< "$spec"
    a=$(time_ours "$name" "$n")
    b=$(time_lua "$name" "$n")
    c=$(time_ours "$name" $((n * 10)))
    awk -v l="$label" -v a="$a" -v b="$b" -v c="$c" 'BEGIN {
        printf "%-28s %10.4f %10.4f %8.1f %12.4f %8.1f\n", l, a, b, (b > 0 ? a / b : 0), c, (a > 0 ? c / a : 0) }'
done
echo "targets: the loop's ratio at most 30; each growth at most about 10"
