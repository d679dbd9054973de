#!/usr/bin/env bash
# Soak test of the demo: runs the real demo executable on a virtual X server
# for MINUTES minutes, samples its resident memory (VmRSS) and CPU use every
# few seconds, switches anti-aliasing on halfway (a click on the check box),
# and fails when the memory grows.
#
#   scripts/soak.sh MINUTES [EXE]
#
# EXE defaults to build/release/app/velmor-gauge-demo. Each half (1x, then
# 3x) is judged on its own: after a warm-up (its first fifth, at least 20 s)
# the median RSS of the half's last quarter may exceed the median of its
# first quarter by at most VELMOR_SOAK_GROWTH_KB (default 2048 kB). Prints a
# table of both halves and writes every sample to VELMOR_SOAK_CSV (default
# soak.csv in the current folder). Exit status: 0 flat, 1 growth, 2 when the
# demo could not be run or measured (it ended, the window did not show, the
# click did nothing).
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-}
exe=${2:-$here/build/release/app/velmor-gauge-demo}
title="Velmor Gauge Test"
growth_kb=${VELMOR_SOAK_GROWTH_KB:-2048}
csv=${VELMOR_SOAK_CSV:-$PWD/soak.csv}

fail() { echo "soak: $*" >&2; exit 2; }

[[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]] || fail "usage: scripts/soak.sh MINUTES [EXE]"

if [[ -z ${VELMOR_SOAK_INSIDE:-} ]]; then
  [[ -x $exe ]] || fail "no executable at $exe (build it first: scripts/test.sh --release-only, or scripts/demo.sh)"
  for tool in xvfb-run xauth xdotool import compare awk; do
    command -v "$tool" >/dev/null 2>&1 || fail "'$tool' is missing (scripts/setup.sh installs it)"
  done
  VELMOR_SOAK_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    bash "$0" "$minutes" "$exe"
fi

# ---- inside the virtual X server -------------------------------------------
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
work=$(mktemp -d)
"$exe" >"$work/stdout.log" 2>"$work/stderr.log" &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

wid=""
for _ in $(seq 1 150); do
  kill -0 "$pid" 2>/dev/null || { cat "$work/stderr.log" >&2; fail "the demo ended before showing its window"; }
  wid=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1)
  [[ -n $wid ]] && break
  sleep 0.2
done
[[ -n $wid ]] || fail "no visible window titled '$title' within 30 s"

ticks=$(getconf CLK_TCK)
# "RSS_KB CPU_SECONDS" of the demo now.
sample() {
  local stat rest rss
  stat=$(<"/proc/$pid/stat") || return 1
  rest=${stat##*) }
  read -r -a f <<<"$rest"
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status") || return 1
  awk -v r="$rss" -v u="${f[11]}" -v s="${f[12]}" -v t="$ticks" 'BEGIN { printf "%d %.2f\n", r, (u + s) / t }'
}

# Samples one half for `secs` seconds into the CSV, tagged with its phase.
run_half() {
  local phase=$1 secs=$2 start now s
  start=$(date +%s.%N)
  while :; do
    now=$(date +%s.%N)
    s=$(sample) || { cat "$work/stderr.log" >&2; fail "the demo ended during the soak"; }
    echo "$phase,$(awk -v a="$now" -v b="$t0" 'BEGIN { printf "%.1f", a - b }'),${s// /,}" >>"$csv"
    awk -v a="$now" -v b="$start" -v d="$secs" 'BEGIN { exit !(a - b >= d) }' && break
    sleep "$interval"
  done
}

half=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 30 }')
(( half >= 20 )) || fail "MINUTES must give at least 20 s per half"
# About 30 samples per half at the least, one every 5 s at the most.
interval=${VELMOR_SOAK_INTERVAL:-$(( half / 30 < 1 ? 1 : (half / 30 > 5 ? 5 : half / 30) ))}
echo "phase,seconds,rss_kb,cpu_seconds" >"$csv"
t0=$(date +%s.%N)
echo "soak: $minutes min of the demo (pid $pid), a sample every $interval s; samples in $csv"
run_half 1x "$half"

# The anti-aliasing check box at the top of the right-hand column (client
# x 424 .. 617, y 5 .. 21); the click must change what it shows.
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
box="100x17+$((X + 424))+$((Y + 5))"
import -window root -crop "$box" +repage "$work/box-a.png" || fail "screenshot failed"
xdotool mousemove --window "$wid" 432 13 click 1 || fail "could not click the check box"
sleep 1
import -window root -crop "$box" +repage "$work/box-b.png" || fail "screenshot failed"
diff=$(compare -metric AE "$work/box-a.png" "$work/box-b.png" null: 2>&1)
[[ $diff =~ ^[0-9]+$ ]] && (( diff > 0 )) || fail "the anti-aliasing check box did not change when clicked"
run_half 3x "$half"

# One line per half: samples, RSS at the start / first quarter / last
# quarter / end / peak, growth, CPU percent, verdict.
awk -F, -v limit="$growth_kb" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  NR > 1 { p = $1; n[p]++; sec[p, n[p]] = $2; rss[p, n[p]] = $3; cpu[p, n[p]] = $4; if (!(p in seen)) { seen[p] = 1; order[++phases] = p } }
  END {
    bad = 0
    printf "| phase | samples | RSS after warm-up (kB) | RSS at the end (kB) | peak (kB) | growth, last vs first quarter (kB) | CPU (%% of one core) | flat |\n"
    printf "|---|---|---|---|---|---|---|---|\n"
    for (k = 1; k <= phases; k++) {
      p = order[k]; m = n[p]
      span = sec[p, m] - sec[p, 1]; warm = span / 5; if (warm < 20) warm = 20
      first = 0
      for (i = 1; i <= m; i++) if (sec[p, i] - sec[p, 1] >= warm) { first = i; break }
      if (!first || m - first + 1 < 4) { printf "| %s | %d | too few samples after the warm-up |\n", p, m; bad = 2; continue }
      q = int((m - first + 1) / 4)
      delete a; for (i = 0; i < q; i++) a[i + 1] = rss[p, first + i]; lo = median(a, q)
      delete a; for (i = 0; i < q; i++) a[i + 1] = rss[p, m - q + 1 + i]; hi = median(a, q)
      peak = 0; for (i = first; i <= m; i++) if (rss[p, i] > peak) peak = rss[p, i]
      pct = span > 0 ? 100 * (cpu[p, m] - cpu[p, 1]) / span : 0
      ok = (hi - lo <= limit) ? "yes" : "no"; if (ok == "no" && bad < 1) bad = 1
      printf "| %s | %d | %d | %d | %d | %+d | %.1f | %s |\n", p, m, lo, rss[p, m], peak, hi - lo, pct, ok
    }
    exit bad
  }' "$csv"
