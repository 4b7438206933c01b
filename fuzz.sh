#!/usr/bin/env bash
# Fuzz targets (clang with libFuzzer and the address and undefined-behaviour
# sanitizers), in a build of their own: build-fuzz/. Skipped without clang.
#   ./fuzz.sh                    builds them; each runs over its seeds plus a fixed
#                                number of new inputs (fails on a crash)
#   ./fuzz.sh <target> [seconds] one target for longer (default 300 s), e.g.
#                                ./fuzz.sh level 300; further arguments go to libFuzzer
# Targets: tests/fuzz/fuzz_<target>.cpp, seeds in tests/fuzz/corpus/<target>/. New
# inputs a run finds are kept in build-fuzz/tests/fuzz/found/<target>/, crashes as
# build-fuzz/tests/fuzz/crash-<target>-*. Each input is written as a file under
# TMPDIR (else /tmp): TMPDIR=/dev/shm ./fuzz.sh keeps those writes in memory.
set -euo pipefail
cd "$(dirname "$0")"
if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed: fuzz targets skipped"
  exit 0
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORBLE_FUZZ=ON -DQUORBLE_TESTS=OFF -DQUORBLE_GENERATE_DATA=OFF >/dev/null
cmake --build build-fuzz --parallel "$(nproc)"
if [ $# -eq 0 ]; then
  (cd build-fuzz && ctest --output-on-failure -j "$(nproc)")
  exit 0
fi
target=$1
seconds=${2:-300}
shift $(( $# < 2 ? $# : 2 ))
dir=build-fuzz/tests/fuzz
mkdir -p "$dir/found/$target"
exec "$dir/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$dir/crash-$target-" "$@" "$dir/found/$target" "tests/fuzz/corpus/$target"
