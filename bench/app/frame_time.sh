#!/bin/sh
# Measures the demonstration's frame time under a virtual X server with
# Mesa's software renderer against the floor, a bare window that only
# clears and swaps, in the same run, and prints both and their ratio.
# Each program runs 12 s; the figures are those of its second five-second
# report, after start-up has settled.
# Usage: bench/app/frame_time.sh [build folder, default build]
set -eu
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
BUILD=${1:-build}
cmake --build "$BUILD" --target demo bench_bare_window -j8 >/dev/null

cat > "$BUILD/frame_time_inner.sh" <<INNER
#!/bin/sh
"$ROOT/$BUILD/bench/app/bench_bare_window" 12 2> "$ROOT/$BUILD/frame_time_bare.txt"
cd "$ROOT/data"
"$ROOT/$BUILD/app/demo" 2> "$ROOT/$BUILD/frame_time_demo.txt" &
pid=\$!
sleep 12
"$ROOT/$BUILD/tests/tools/xdrive" key "Quellix Application" Escape 200 || kill \$pid
wait \$pid
INNER
chmod +x "$BUILD/frame_time_inner.sh"
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$BUILD/frame_time_inner.sh"

# "N frames in S seconds = F FPS": milliseconds per frame of the second report.
ms_per_frame() {
    grep " frames in " "$1" | sed -n 2p | awk '{ printf "%.3f", $4 * 1000 / $1 }'
}
bare=$(ms_per_frame "$BUILD/frame_time_bare.txt")
demo=$(ms_per_frame "$BUILD/frame_time_demo.txt")
if [ -z "$bare" ] || [ -z "$demo" ]; then
    echo "frame_time.sh: a program did not report its frame rate" >&2
    exit 1
fi
echo "bare window:    $bare ms per frame"
echo "demonstration:  $demo ms per frame"
awk -v d="$demo" -v b="$bare" 'BEGIN { printf "ratio:          %.2f\n", d / b }'
