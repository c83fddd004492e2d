#!/bin/sh
# Runs every fuzz target at once for a short while over its committed corpus (fuzz/corpus/<name>/) and
# dictionary (fuzz/<name>.dict). New inputs go to a scratch folder, so the committed corpus is left as it is.
# An allocation beyond the malloc limit counts as a finding, like a crash: its input is left under
# <build>/fuzz/artifacts/ and the script fails.
# Usage: fuzz/run_short.sh <build folder configured with -DQV_FUZZ=ON> [seconds per target, default 60]
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/fuzz/artifacts"

# Starts one target in the background; its output goes to $scratch/<name>.log, its process id to
# $scratch/<name>.pid.
start() {
    name=$1
    mkdir -p "$scratch/$name" "$here/corpus/$name"
    set -- -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=64 -timeout=10 \
        -artifact_prefix="$build/fuzz/artifacts/$name-" "$scratch/$name" "$here/corpus/$name"
    if [ -f "$here/$name.dict" ]; then
        set -- -dict="$here/$name.dict" "$@"
    fi
    "$build/fuzz/fuzz_$name" "$@" >"$scratch/$name.log" 2>&1 &
    echo $! >"$scratch/$name.pid"
}

names=
for source in "$here"/*Fuzz.cpp; do
    stem=$(basename "$source" .cpp)
    name=$(echo "${stem%Fuzz}" | tr 'A-Z' 'a-z')
    names="$names $name"
    start "$name"
done
echo "== fuzzing$names for $seconds s each, in parallel"

status=0
for name in $names; do
    if wait "$(cat "$scratch/$name.pid")"; then
        echo "== fuzz_$name: clean"
        tail -n 1 "$scratch/$name.log"
    else
        echo "== fuzz_$name failed; inputs in $build/fuzz/artifacts/" >&2
        tail -n 60 "$scratch/$name.log" >&2
        status=1
    fi
done
exit $status
