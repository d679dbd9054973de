#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the demo
# need -- only those that are missing. When everything is there it asks dpkg
# once and returns at once, without touching the network.
#
#   scripts/setup.sh               install what is missing
#   scripts/setup.sh --check       only report; exit 1 when something is missing
#   scripts/setup.sh --bench-peer  also the peer of bench/many_gauges (Qwt
#                                  dials on Qt 5), which bench/run measures
#                                  against when it is there
#
# As root it runs apt-get itself; as another user it uses sudo when sudo is
# there; otherwise it prints the apt-get line to run and stops (exit 1).
# VELMOR_SKIP_SETUP=1 skips the whole check (for machines that are not
# Debian-based and have the same tools installed by other means).
#
# Qt 5's development packages bring qtchooser, which makes moc, qmake,
# qmllint, qml, ... in /usr/bin run Qt 5's tools. With --bench-peer the script
# therefore also selects Qt 6 as qtchooser's default, system-wide, the way
# qtchooser(1) documents it: /etc/xdg/qtchooser/qt6.conf and default.conf
# pointing at it (an administrator's own default.conf is left alone). Qt 6
# keeps moc, rcc and uic in its libexec folder, so the configuration names a
# folder with one two-line script per tool of Qt 6's bin and libexec that runs
# it, /usr/local/lib/qt6/bin (qtchooser refuses a link to a tool of its name).
# `QT_SELECT=qt5 moc` or `qtchooser -qt=qt5 -run-tool=moc` still gives Qt 5's.
set -euo pipefail

# The one list of what the project needs from the system. The group marked
# optional below is installed only when asked for.
PACKAGES=(
  cmake g++ make                         # tool chain
  qt6-base-dev libgl-dev libx11-dev      # Qt 6 Widgets and what it builds against
  qt6-base-private-dev libfreetype-dev   # Qt's font engine and FreeType's declarations (platform/src/font.cpp)
  qt6-declarative-dev                    # Qt Quick and QML: the module Velmor.Gauge
  qml6-module-qtquick qml6-module-qtqml-workerscript         # QML modules that the Qt Quick
  qml6-module-qtquick-controls qml6-module-qtquick-templates  # example and its tests import
  qml6-module-qtquick-layouts
  qml-qt6 qml6-module-qtquick-window     # the QML viewer (qml), for looking at the examples' QML files
                                         # (it shows a file whose root is an Item in a window of that module)
  qt6-tools-dev                          # Qt Designer, for the gauge's Designer plugin
  libgtest-dev libgmock-dev              # unit tests
  libbenchmark-dev                       # benchmarks
  xvfb xauth xdotool imagemagick x11-apps  # running the demo without a screen, screenshots
  fonts-nanum fonts-dejavu-core          # fonts the rendering tests rely on
  dpkg-dev pkgconf                       # Debian packages (dpkg-shlibdeps), pkg-config files
  lintian                                # the install test checks the Debian packages with it
  doxygen                                # the API reference (the docs target; a warning fails the tests)
  clang-format clang-tidy                # scripts/lint.sh: format check and static analysis
)
# Optional (--bench-peer): the peer of bench/many_gauges, Qwt dials on Qt 5, a
# project of its own outside the build. Nothing else needs Qt 5.
BENCH_PEER_PACKAGES=(
  libqwt-qt5-dev qtbase5-dev
)

check_only=0
bench_peer=0
for arg in "$@"; do
  case "$arg" in
    --check) check_only=1 ;;
    --bench-peer) bench_peer=1 ;;
    -h|--help) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "setup.sh: unknown option '$arg' (try --help)" >&2; exit 64 ;;
  esac
done
if (( bench_peer )); then
  PACKAGES+=("${BENCH_PEER_PACKAGES[@]}")
fi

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

# Qt 6 as qtchooser's default (see the top). Prints what is wrong, if
# anything, and with "fix" puts it right; returns 1 when it is still wrong.
qt6_conf_dir=/etc/xdg/qtchooser
qt6_tools=/usr/local/lib/qt6/bin
qt6_default() {
  local fix=${1:-} qmake bins libexecs libs conf want
  command -v qtchooser >/dev/null 2>&1 || return 0   # no qtchooser: nothing chooses Qt 5
  qmake=$(command -v qmake6 || true)
  [[ -n $qmake ]] || { echo "setup: qmake6 (qt6-base-dev-tools) is missing" >&2; return 1; }
  bins=$("$qmake" -query QT_INSTALL_BINS)
  libexecs=$("$qmake" -query QT_INSTALL_LIBEXECS)
  libs=$("$qmake" -query QT_INSTALL_LIBS)
  conf="$qt6_conf_dir/qt6.conf"
  want=$(printf '%s\n%s' "$qt6_tools" "$libs")
  local tool ok=1
  for tool in "$libexecs"/* "$bins"/*; do
    [[ -x $tool && ! -d $tool ]] || continue
    grep -qxF "exec $tool \"\$@\"" "$qt6_tools/${tool##*/}" 2>/dev/null || ok=0
  done
  [[ -f $conf && $(cat "$conf") == "$want" ]] || ok=0
  if [[ -e $qt6_conf_dir/default.conf && $(readlink "$qt6_conf_dir/default.conf") != qt6.conf ]]; then
    echo "setup: $qt6_conf_dir/default.conf is an administrator's own; Qt 6 is not made the default" >&2
    echo "setup: (QT_SELECT=qt6 selects it)" >&2
  elif [[ ! -L $qt6_conf_dir/default.conf ]]; then
    ok=0
  fi
  (( ok )) && return 0
  if [[ $fix != fix ]]; then
    echo "setup: qtchooser does not default to Qt 6 (moc, qmake, qmllint, qml on PATH give Qt 5)"
    return 1
  fi
  mkdir -p "$qt6_tools" "$qt6_conf_dir"
  # The tools of libexec first, bin's over them where both have one.
  for tool in "$libexecs"/* "$bins"/*; do
    [[ -x $tool && ! -d $tool ]] || continue
    rm -f "$qt6_tools/${tool##*/}"
    printf '#!/bin/sh\nexec %s "$@"\n' "$tool" >"$qt6_tools/${tool##*/}"
    chmod 755 "$qt6_tools/${tool##*/}"
  done
  printf '%s\n' "$want" >"$conf"
  [[ -e $qt6_conf_dir/default.conf ]] || ln -s qt6.conf "$qt6_conf_dir/default.conf"
  echo "setup: qtchooser defaults to Qt 6 ($conf; the tools run from $qt6_tools)"
}

mapfile -t missing < <(missing_packages)
if (( ${#missing[@]} == 0 )); then
  if (( bench_peer )); then
    if (( check_only )); then
      qt6_default || exit 1
    elif [[ $(id -u) == 0 ]]; then
      qt6_default fix || exit 1
    else
      qt6_default || { echo "setup: run as root to make Qt 6 the default" >&2; exit 1; }
    fi
  fi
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
if (( bench_peer )); then
  if (( ${#sudo[@]} )); then
    "${sudo[@]}" bash "$0" --bench-peer
  else
    qt6_default fix
  fi
fi
