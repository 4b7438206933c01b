#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the game needs; ./test.sh builds the tests and benchmarks too.
cmake --build build --parallel --target quorble_game_all
exec ./build/quorble "$@"
