#!/usr/bin/env bash
# Installs what is missing, builds Debug with ASan and UBSan and runs every
# test under a virtual X server, in a fresh HOME.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
install_missing_packages
# The benchmarks are built too, so they keep compiling.
cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DKORVANT_SANITIZE=ON -DKORVANT_BENCH=ON >/dev/null
cmake --build build/debug -j"$(nproc)"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export TZ=UTC LANG=C.UTF-8 LC_ALL=C.UTF-8 NO_AT_BRIDGE=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
cd build/debug
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" "$@"
