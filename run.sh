#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
install_missing_packages
# Only the program and the demo generator: tests belong to test.sh, the
# benchmarks to their own build (README).
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKORVANT_TESTS=OFF \
      -DKORVANT_BENCH=OFF >/dev/null
cmake --build build/release --target korvant korvant_demo -j"$(nproc)"
# The demo project of the README, generated once (no binary is committed).
if [ ! -f examples/demo.kiv ] || [ ! -f examples/demo.wav ]; then
  examples/make-demo.sh build/release
fi
if [ -x build/release/app/korvant ]; then
  exec build/release/app/korvant "$@"
fi
