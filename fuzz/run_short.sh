#!/bin/sh
# Runs every fuzz target for a short while over its committed corpus (fuzz/corpus/<name>/) and dictionary
# (fuzz/<name>.dict). New inputs go to a scratch folder, so the committed corpus is left as it is; a crash
# leaves its input under <build>/fuzz/artifacts/ and makes the script fail.
# Usage: fuzz/run_short.sh <build folder configured with -DQV_FUZZ=ON> [seconds per target, default 60]
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/fuzz/artifacts"
status=0
for source in "$here"/*Fuzz.cpp; do
    stem=$(basename "$source" .cpp)
    name=$(echo "${stem%Fuzz}" | tr 'A-Z' 'a-z')
    mkdir -p "$scratch/$name" "$here/corpus/$name"
    set -- -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$build/fuzz/artifacts/$name-" "$scratch/$name" "$here/corpus/$name"
    if [ -f "$here/$name.dict" ]; then
        set -- -dict="$here/$name.dict" "$@"
    fi
    echo "== fuzz_$name, $seconds s"
    if ! "$build/fuzz/fuzz_$name" "$@"; then
        echo "fuzz_$name failed; inputs in $build/fuzz/artifacts/" >&2
        status=1
    fi
done
exit $status
