#!/bin/sh
# Measures the demonstration's frame time under a virtual X server with
# Mesa's software renderer against the floor, a bare window that only
# clears and swaps. The two alternate in one X server, round by round, so
# that both meet the same load; each round gives one ratio, and the script
# prints the minimum and median of the ratios and of each frame time.
# Each program runs 12 s; a run's figure is its second five-second report,
# after start-up has settled.
# Usage: bench/app/frame_time.sh [build folder, default build] [rounds, default 5]
set -eu
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
BUILD=${1:-build}
ROUNDS=${2:-5}
cmake --build "$BUILD" --target demo bench_bare_window xdrive -j8 >/dev/null
OUT="$ROOT/$BUILD/frame_time"
rm -rf "$OUT"
mkdir -p "$OUT"

cat > "$OUT/rounds.sh" <<INNER
#!/bin/sh
i=1
while [ \$i -le $ROUNDS ]; do
    "$ROOT/$BUILD/bench/app/bench_bare_window" 12 2> "$OUT/bare-\$i.txt"
    cd "$ROOT/data"
    "$ROOT/$BUILD/app/demo" 2> "$OUT/demo-\$i.txt" &
    pid=\$!
    sleep 12
    "$ROOT/$BUILD/tests/tools/xdrive" key "Quellix Application" Escape 200 || kill \$pid
    wait \$pid || true
    i=\$((i + 1))
done
INNER
chmod +x "$OUT/rounds.sh"
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$OUT/rounds.sh"

# "N frames in S seconds = F FPS": milliseconds per frame of the second report.
ms_per_frame() {
    grep " frames in " "$1" | sed -n 2p | awk '{ printf "%.3f", $4 * 1000 / $1 }'
}
: > "$OUT/figures.txt"
i=1
while [ "$i" -le "$ROUNDS" ]; do
    bare=$(ms_per_frame "$OUT/bare-$i.txt")
    demo=$(ms_per_frame "$OUT/demo-$i.txt")
    if [ -z "$bare" ] || [ -z "$demo" ]; then
        echo "frame_time.sh: a program did not report its frame rate in round $i" >&2
        exit 1
    fi
    echo "round $i: bare window $bare ms, demonstration $demo ms a frame"
    echo "$bare $demo" >> "$OUT/figures.txt"
    i=$((i + 1))
done

# min and median of a column of numbers
stats() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "min %.3f, median %.3f", v[1], m }'
}
echo "bare window ms a frame:   $(awk '{ print $1 }' "$OUT/figures.txt" | stats)"
echo "demonstration ms a frame: $(awk '{ print $2 }' "$OUT/figures.txt" | stats)"
echo "ratio over $ROUNDS rounds:     $(awk '{ print $2 / $1 }' "$OUT/figures.txt" | stats)"
