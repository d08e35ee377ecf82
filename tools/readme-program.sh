# shellcheck shell=bash
# Shared by screenshot.sh and report.sh: builds one of the README pictures'
# programs in the Release tree and runs it under Xvfb in a fresh HOME.
# Sourced from the top of the tree, not run.

# prepare_readme_program <target>: builds the program and makes the fresh
# HOME, $home, removed when the script exits; doc/ exists.
prepare_readme_program() {
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target "$1" -j3
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
  export LANG=C.UTF-8 LC_ALL=C.UTF-8 NO_AT_BRIDGE=1
  mkdir -p doc
}

# run_readme_program <target> <argument>...: runs it under Xvfb.
run_readme_program() {
  xvfb-run -a -s "-screen 0 1280x1024x24" "build/release/tools/screenshot/$1" "${@:2}"
}
