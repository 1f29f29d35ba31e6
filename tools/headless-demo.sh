#!/bin/bash
# Runs inside the virtual X server that demo.sh starts on a machine without
# a display: runs the demonstration for a few seconds, saves a screenshot,
# prints its path, then ends the program with Escape as a user would.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
ROOT=$(pwd)
XDRIVE="$ROOT/build/tests/tools/xdrive"
SHOT="$ROOT/build/demo-screenshot.png"
TITLE="Quellix Application"

cd data || exit 1
"$ROOT/build/app/demo" &
pid=$!
if ! "$XDRIVE" wait "$TITLE" 30000; then
    kill $pid 2>/dev/null
    wait $pid
    exit 1
fi
sleep 4
"$XDRIVE" shot "$TITLE" "$SHOT" && echo "screenshot: $SHOT"
"$XDRIVE" key "$TITLE" Escape 300
wait $pid
status=$?
echo "the demonstration ended with exit status $status"
exit $status
