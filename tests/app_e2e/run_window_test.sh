#!/usr/bin/env bash
# End-to-end checks of the demonstration executable.
#
#   run_window_test.sh window EXE CLOSE_TOOL WORKDIR
#       Starts EXE on a virtual X server (xvfb-run -a), finds its window by
#       its title, takes screenshots of the needle's area 300 ms apart until
#       two differ (a few tries: the simulated signal is a random walk and may
#       come back to the same value), then closes the window with
#       WM_DELETE_WINDOW and expects exit code 0. With VELMOR_SCREENSHOT=FILE
#       it also saves a picture of the whole window there.
#   run_window_test.sh no-display EXE
#       Runs EXE with no display at all and expects exit code 2 and a message
#       that shows the xvfb-run way.
set -uo pipefail

title="Velmor Gauge Test"
mode=${1:-}

fail() { echo "FAIL: $*" >&2; exit 1; }

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 ||
      fail "'$tool' is missing (Debian packages: xvfb xauth xdotool imagemagick; scripts/setup.sh installs them)"
  done
}

case "$mode" in
no-display)
  exe=$2
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" 2>&1 >/dev/null)
  rc=$?
  echo "exit code $rc; standard error:"
  echo "$out"
  [[ $rc == 2 ]] || fail "expected exit code 2 without a display, got $rc"
  grep -q "no display" <<<"$out" || fail "the message does not say that there is no display"
  grep -q "xvfb-run -a" <<<"$out" || fail "the message does not show the xvfb-run way"
  echo "PASS"
  exit 0
  ;;
window)
  exe=$2 close_tool=$3 work=$4
  need xvfb-run xauth xdotool import compare
  mkdir -p "$work"
  # Re-run this script inside a fresh virtual X server of its own.
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    bash "${BASH_SOURCE[0]}" window-inside "$exe" "$close_tool" "$work"
  ;;
window-inside)
  exe=$2 close_tool=$3 work=$4
  ;;
*)
  echo "usage: $0 window EXE CLOSE_TOOL WORKDIR | no-display EXE" >&2
  exit 64
  ;;
esac

# ---- inside the virtual X server -------------------------------------------
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# In a sanitizer run, add the suppressions for leaks that system libraries
# make only on a real X server to the ones the run already uses.
if [[ -n ${LSAN_OPTIONS:-} || -n ${ASAN_OPTIONS:-} ]]; then
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  supp="$work/lsan.supp"
  old_supp=$(sed -nE 's/(^|.*:)suppressions=([^:]*).*/\2/p' <<<"${LSAN_OPTIONS:-}")
  { [[ -n $old_supp && -f $old_supp ]] && cat "$old_supp"; cat "$here/lsan-x11.supp"; } >"$supp"
  rest=$(sed -E 's/(^|:)suppressions=[^:]*//' <<<"${LSAN_OPTIONS:-}")
  export LSAN_OPTIONS="suppressions=$supp${rest:+:${rest#:}}"
fi
echo "display $DISPLAY"
"$exe" >"$work/stdout.log" 2>"$work/stderr.log" &
pid=$!
cleanup() { kill "$pid" 2>/dev/null; }
trap cleanup EXIT

wid=""
for _ in $(seq 1 150); do
  kill -0 "$pid" 2>/dev/null || { cat "$work/stderr.log" >&2; fail "the program ended before showing its window"; }
  wid=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1)
  [[ -n $wid ]] && break
  sleep 0.2
done
[[ -n $wid ]] || fail "no visible window titled '$title' within 30 s"
echo "window $wid"

eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
echo "geometry ${WIDTH}x${HEIGHT}+${X}+${Y}"
(( WIDTH >= 623 && HEIGHT >= 605 )) || fail "window ${WIDTH}x${HEIGHT} is smaller than its 623 x 605 client area"

# Let the first frames reach the screen.
sleep 1

if [[ -n ${VELMOR_SCREENSHOT:-} ]]; then
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$VELMOR_SCREENSHOT" ||
    fail "cannot save the screenshot to $VELMOR_SCREENSHOT"
  echo "screenshot saved to $VELMOR_SCREENSHOT"
fi

# The needle's area: the gauge's panel fills client x 3 .. 416, y 100 .. 505,
# with the hub near the bottom and the arc running from 9 o'clock over 12 to
# 3 o'clock. The upper 190 rows (y 100 .. 290) hold the needle's outer part
# for every value of the walk but its very ends, and stop above the caption,
# whose value text changes at every tick and must not count as movement.
NEEDLE_X0=3 NEEDLE_Y0=100 NEEDLE_W=413 NEEDLE_H=190
nx=$((X + NEEDLE_X0)) ny=$((Y + NEEDLE_Y0))
region="${NEEDLE_W}x${NEEDLE_H}+${nx}+${ny}"
changed=0
for try in 1 2 3 4 5 6; do
  import -window root -crop "$region" +repage "$work/needle-a.png" || fail "screenshot failed"
  sleep 0.3
  import -window root -crop "$region" +repage "$work/needle-b.png" || fail "screenshot failed"
  diff=$(compare -metric AE "$work/needle-a.png" "$work/needle-b.png" null: 2>&1)
  echo "try $try: $diff pixels of $region differ"
  if [[ $diff =~ ^[0-9]+$ ]] && (( diff > 0 )); then
    changed=1
    break
  fi
done
(( changed )) || fail "the needle's area did not change between screenshots 300 ms apart"

"$close_tool" "$wid" || fail "could not ask the window to close"
rc=""
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    rc=$?
    break
  fi
  sleep 0.2
done
[[ -n $rc ]] || fail "the program did not end within 20 s of closing its window"
trap - EXIT
echo "exit code $rc"
if [[ -s $work/stderr.log ]]; then
  echo "standard error:"
  cat "$work/stderr.log"
fi
[[ $rc == 0 ]] || fail "expected exit code 0 after closing the window, got $rc"
echo "PASS"
