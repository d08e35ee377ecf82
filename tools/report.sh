#!/usr/bin/env bash
# Prints the README's page of the report (doc/report.png): builds the
# Release tree's report program, which analyses the generated stereo
# recording and prints it with the print tool through GTK's print dialog
# into a PDF file, under Xvfb in a fresh HOME; pdftoppm turns the page into
# the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/readme-program.sh
prepare_readme_program readme_report
run_readme_program readme_report "$home/report.pdf"
pdftoppm -png -singlefile -r 150 "$home/report.pdf" doc/report
echo "doc/report.png written"
