#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the demo
# need -- only those that are missing. When everything is there it asks dpkg
# once and returns at once, without touching the network.
#
#   scripts/setup.sh           install what is missing
#   scripts/setup.sh --check   only report; exit 1 when something is missing
#
# As root it runs apt-get itself; as another user it uses sudo when sudo is
# there; otherwise it prints the apt-get line to run and stops (exit 1).
# VELMOR_SKIP_SETUP=1 skips the whole check (for machines that are not
# Debian-based and have the same tools installed by other means).
set -euo pipefail

# The one list of what the project needs from the system.
PACKAGES=(
  cmake g++ make                         # tool chain
  qt6-base-dev libgl-dev libx11-dev      # Qt 6 Widgets and what it builds against
  qt6-declarative-dev                    # Qt Quick and QML: the module Velmor.Gauge
  qml6-module-qtquick qml6-module-qtqml-workerscript         # QML modules that the Qt Quick
  qml6-module-qtquick-controls qml6-module-qtquick-templates  # example and its tests import
  qml6-module-qtquick-layouts
  qt6-tools-dev                          # Qt Designer, for the gauge's Designer plugin
  libgtest-dev libgmock-dev              # unit tests
  libbenchmark-dev                       # benchmarks
  xvfb xauth xdotool imagemagick x11-apps  # running the demo without a screen, screenshots
  fonts-nanum fonts-dejavu-core          # fonts the rendering tests rely on
  dpkg-dev pkgconf                       # Debian packages (dpkg-shlibdeps), pkg-config files
  libqwt-qt5-dev qtbase5-dev             # the peer of bench/many_gauges (Qwt dials, Qt 5), outside the build
  clang-format clang-tidy                # scripts/lint.sh: format check and static analysis
)

check_only=0
case "${1:-}" in
  --check) check_only=1 ;;
  -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "") ;;
  *) echo "setup.sh: unknown option '$1' (try --help)" >&2; exit 64 ;;
esac

if [[ ${VELMOR_SKIP_SETUP:-0} == 1 ]]; then
  echo "setup: skipped (VELMOR_SKIP_SETUP=1)"
  exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup: this is not a Debian-based system (no dpkg-query)." >&2
  echo "setup: install the equivalents of: ${PACKAGES[*]}" >&2
  echo "setup: then run again with VELMOR_SKIP_SETUP=1." >&2
  exit 1
fi

# Prints the packages of the list that are not fully installed.
missing_packages() {
  local installed
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null \
              | awk '$2 == "installed" { print $1 }' || true)
  local p
  for p in "${PACKAGES[@]}"; do
    grep -qxF -- "$p" <<<"$installed" || echo "$p"
  done
}

mapfile -t missing < <(missing_packages)
if (( ${#missing[@]} == 0 )); then
  echo "setup: all ${#PACKAGES[@]} required packages are installed"
  exit 0
fi

echo "setup: missing packages: ${missing[*]}"
if (( check_only )); then
  exit 1
fi

install_line="apt-get update && apt-get install -y ${missing[*]}"
if [[ $(id -u) == 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
  echo "setup: not root; using sudo"
else
  echo "setup: cannot install: not running as root and sudo is not available." >&2
  echo "setup: as root, run:" >&2
  echo "    $install_line" >&2
  echo "setup: then run this command again." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q \
   || ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"; then
  echo "setup: apt-get failed. To install by hand, run as root:" >&2
  echo "    $install_line" >&2
  exit 1
fi

mapfile -t still < <(missing_packages)
if (( ${#still[@]} != 0 )); then
  echo "setup: still missing after apt-get: ${still[*]}" >&2
  exit 1
fi
echo "setup: installed ${missing[*]}"
