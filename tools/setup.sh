# Shared set-up of run.sh and test.sh: installs the Debian packages the
# build and the tests need. Sourced, not run.
PACKAGES="cmake g++ pkg-config libwxgtk3.2-dev libsndfile1-dev portaudio19-dev
  zlib1g-dev xvfb xauth libgtest-dev libbenchmark-dev shared-mime-info
  desktop-file-utils"
# The player's tests define their ALSA devices and free ALSA's config cache.
PACKAGES="$PACKAGES libasound2-dev"
# A window manager for the tests of maximised windows (config_wm_test) and
# the locale sources for the decimal-comma test (config_store_test).
PACKAGES="$PACKAGES jwm locales"
# Loudness reference of the analysis benchmark only.
PACKAGES="$PACKAGES libebur128-dev"
# The fuzz target of the stream reader (clang and its libFuzzer runtime).
PACKAGES="$PACKAGES clang-14 libclang-rt-14-dev"
# The end-to-end run of the program closes its window through Xlib.
PACKAGES="$PACKAGES libx11-dev"
# Real pointer input and a real window manager in the GUI tests, and load for
# repeated runs of them (stress-ng).
PACKAGES="$PACKAGES xdotool openbox stress-ng"
# The printed report is checked as a page image, and the printout puts GTK's
# landscape pages right through cairo.
PACKAGES="$PACKAGES poppler-utils libcairo2-dev"
# The online update: HTTPS and the cipher of its protected entries; the
# tests' local servers and certificates.
PACKAGES="$PACKAGES libcurl4-openssl-dev libssl-dev openssl python3"
# GTK's own headers: the print tests answer GTK's print dialog, and the
# download window leaves the main window's modal window group.
PACKAGES="$PACKAGES libgtk-3-dev"

install_missing_packages() {
  local missing=""
  for p in $PACKAGES; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing:$missing"
  $sudo apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}
