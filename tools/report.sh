#!/usr/bin/env bash
# Prints the README's page of the report (doc/report.png): builds the
# Release tree's report program, which analyses the generated stereo
# recording and prints it with the print tool through GTK's print dialog
# into a PDF file, under Xvfb in a fresh HOME; pdftoppm turns the page into
# the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target readme_report -j3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 NO_AT_BRIDGE=1
mkdir -p doc
xvfb-run -a -s "-screen 0 1280x1024x24" \
    build/release/tools/screenshot/readme_report "$home/report.pdf"
pdftoppm -png -singlefile -r 150 "$home/report.pdf" doc/report
echo "doc/report.png written"
