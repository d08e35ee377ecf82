#!/usr/bin/env bash
# Takes the README's screenshot (doc/main-window.png): builds the Release
# tree's screenshot program and runs it under Xvfb in a fresh HOME.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target readme_screenshot -j3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 NO_AT_BRIDGE=1
mkdir -p doc
xvfb-run -a -s "-screen 0 1280x1024x24" \
    build/release/tools/screenshot/readme_screenshot "$PWD/doc/main-window.png"
echo "doc/main-window.png written"
