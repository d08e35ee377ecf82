#!/usr/bin/env bash
# Generates examples/demo.wav and examples/demo.kiv (the project of the
# README) with the demo generator of a build: make-demo.sh [build folder].
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
cmake --build "$build" --target korvant_demo -j3 >/dev/null
"$build/examples/korvant_demo" "$root"
