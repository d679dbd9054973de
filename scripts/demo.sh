#!/usr/bin/env bash
# Installs what is missing, builds the demonstration window optimised into
# build/release and starts it.
#
#   scripts/demo.sh                 on a desktop (X11 or Wayland)
#   xvfb-run -a scripts/demo.sh     without a screen, on a virtual X server
#
# Exit status: the demo's own; 2 when there is no display to show it on.
# VELMOR_JOBS sets the number of parallel compile jobs (default: nproc).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/release"
jobs=${VELMOR_JOBS:-$(nproc)}

case "${1:-}" in
  -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "") ;;
  *) echo "demo.sh: unknown option '$1' (try --help)" >&2; exit 64 ;;
esac

bash "$root/scripts/setup.sh"

echo "demo: configuring $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMOR_SANITIZE=OFF >/dev/null
echo "demo: building velmor-gauge-demo (-j$jobs)"
cmake --build "$build" -j"$jobs" --target velmor-gauge-demo

exe="$build/app/velmor-gauge-demo"
# A platform chosen explicitly (offscreen, vnc, ...) needs no display.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
  cat >&2 <<EOF

demo: no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the window
demo: cannot be shown. The demo is built ($exe).
demo: To run it on a virtual X server instead, use:

    xvfb-run -a scripts/demo.sh

EOF
  exit 2
fi

echo "demo: starting $exe"
exec "$exe"
