#!/usr/bin/env bash
# Measures the memory of gauges made and destroyed over many cycles: builds
# the optimised tree (build/release) and runs velmor-lifetime-rss
# (tests/lifetimes/rss) for the QML item and for the widget, printing the
# resident set size at the cycles asked for and its growth from the first of
# them to the last; fails when it grew by more than MAX_GROWTH per cent.
#
#   scripts/rss.sh [CYCLES] [MAX_GROWTH]     default: 10000 cycles, 2 %
#
# A cycle of the QML scene makes and destroys about five VelmorGauge items
# (a Repeater's model replaced, a ListModel's item added and its oldest
# removed, a Loader toggled) and shows them in a frame; a cycle of the
# widgets two GaugeWidgets in a grid layout. Every gauge is destroyed in
# mid-swing. The sizes are taken at cycle 1000 (or CYCLES/10), 2000, 5000
# and CYCLES. VELMOR_JOBS sets the compile jobs (default: nproc).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${VELMOR_JOBS:-$(nproc)}
cycles=${1:-10000}
growth=${2:-2}
[[ $cycles =~ ^[0-9]+$ && $cycles -ge 10 ]] || { echo "usage: scripts/rss.sh [CYCLES >= 10] [MAX_GROWTH]" >&2; exit 64; }
first=$((cycles / 10 < 1000 ? cycles / 10 : 1000))
at=$first
for c in 2000 5000; do (( c > first && c < cycles )) && at+=",$c"; done
at+=",$cycles"

dir=$root/build/release
if [[ ! -f $dir/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVELMOR_SANITIZE=OFF -DVELMOR_BUILD_TESTS=ON >/dev/null
fi
cmake --build "$dir" --target velmor-lifetime-rss -j"$jobs"
export QT_QPA_PLATFORM=offscreen
failed=0
for mode in quick widgets; do
  echo "==> $mode: $cycles cycles"
  "$dir/tests/velmor-lifetime-rss" --"$mode" --cycles "$cycles" --at "$at" --max-growth "$growth" \
    2> >(grep -v 'propagateSizeHints\|XDG_RUNTIME_DIR' >&2) || failed=1
done
exit "$failed"
