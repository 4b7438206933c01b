#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the normal build,
# then the address/undefined-behaviour sanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
# The install test checks the desktop entry and the AppStream metainfo with
# the desktop's own validators.
./install-deps.sh desktop-file-utils appstream
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
if [ "${QUORBLE_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORBLE_SANITIZE=ON >/dev/null
  cmake --build build-asan --parallel "$jobs"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j "$jobs" -LE nosan)
fi
