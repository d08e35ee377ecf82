#!/usr/bin/env bash
# Takes the README's screenshot (doc/main-window.png): builds the Release
# tree's screenshot program and runs it under Xvfb in a fresh HOME.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/readme-program.sh
prepare_readme_program readme_screenshot
run_readme_program readme_screenshot "$PWD/doc/main-window.png"
echo "doc/main-window.png written"
