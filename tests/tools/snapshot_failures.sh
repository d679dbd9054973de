#!/usr/bin/env bash
# The snapshot tool's exit status and messages, one case a line:
#   snapshot_failures.sh TOOL WORKDIR
# Each case runs the tool and expects an exit status, a word of the message on
# the standard error, and for failures that the output file is unchanged (a
# file that existed keeps its bytes, a new name stays absent).
set -uo pipefail
tool=$1
work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

ln -s /dev/full full.png
printf 'old picture' >kept.png

# expect NAME STATUS WORD FILE [LIMIT] -- ARGS...: runs the tool (under a file
# size limit of LIMIT blocks when given) and checks its status, its message
# and FILE.
expect() {
  local name=$1 status=$2 word=$3 file=$4 limit=$5
  shift 6
  local before=absent
  [[ -f $file ]] && before=$(md5sum <"$file")
  local rc
  if [[ $limit == - ]]; then
    "$tool" "$@" 2>err.txt
    rc=$?
  else
    (ulimit -f "$limit" && exec "$tool" "$@") 2>err.txt
    rc=$?
  fi
  local after=absent
  [[ -f $file ]] && after=$(md5sum <"$file")
  [[ $rc == "$status" ]] || fail "$name: exit status $rc, expected $status ($(head -c 300 err.txt))"
  if [[ $status != 0 ]]; then
    grep -q -- "$word" err.txt || fail "$name: the message does not say '$word': $(head -c 300 err.txt)"
    [[ $before == "$after" ]] || fail "$name: $file was changed by a failed run"
  fi
  # No temporary files are left behind.
  if compgen -G "*.png.*" >/dev/null || compgen -G ".*.png.*" >/dev/null; then
    fail "$name: temporary files left: $(ls -a)"
    rm -f ./*.png.* ./.*.png.*
  fi
  echo "ok: $name (exit $rc)"
}

expect "a picture"              0 ""            ok.png      - -- --value 40 -o ok.png
[[ $(head -c 4 ok.png | tail -c 3) == PNG ]] || fail "ok.png is not a PNG file"
expect "a bitmap file"          0 ""            ok.bmp      - -- -o ok.bmp
[[ $(head -c 2 ok.bmp) == BM ]] || fail "ok.bmp is not a BMP file"
expect "at a device pixel ratio" 0 ""            ratio.png   - -- --device-pixel-ratio 1.5 -o ratio.png
# 225 x 180 control pixels at 1.5: 338 x 270 device pixels (rounded up).
[[ $(od -An -tu1 -j16 -N8 ratio.png | tr -s ' ') == " 0 0 1 82 0 0 1 14" ]] ||
  fail "ratio.png is not 338 x 270: $(od -An -tu1 -j16 -N8 ratio.png)"
expect "a ratio out of range"   2 "device pixel ratio" x.png - -- --device-pixel-ratio 0 -o x.png
expect "a JPEG name"            2 ".png or .bmp" out.jpg    - -- -o out.jpg
expect "no extension"           2 ".png or .bmp" out        - -- -o out
expect "a bad compose name"     2 ".png or .bmp" ok2.png    - -- -o ok2.png --compose-output c.gif
expect "an unknown option"      2 "unknown option" x.png    - -- --no-such-option -o x.png
expect "a malformed number"     2 "not a whole number" x.png - -- --size 10xten -o x.png
expect "a missing folder"       1 "Cannot save" no/dir.png  - -- -o no/dir.png
expect "a full device"          1 "Cannot save" full.png    - -- -o full.png
expect "a file size limit"      1 "Cannot save" kept.png    1 -- --size 600x500 -o kept.png
expect "a missing background"   1 "Cannot load" x.png       - -- --background none.png -o x.png
expect "anti-aliasing too large" 1 "anti-aliasing refused" x.png - -- --size 2800x2700 --antialiased -o x.png
expect "anti-aliasing in reach" 0 ""            aa.png      - -- --size 300x200 --antialiased -o aa.png
# A setting the gauge refuses fails the run (the picture would not be the one
# asked for); given in an order the gauge can take, the same settings work.
expect "a refused scale end"    1 "refused"     x.png       - -- --full-scale-min 200 -o x.png
expect "the scale's ends in order" 0 ""         order.png   - -- --full-scale-max 300 --full-scale-min 200 -o order.png
expect "a refused tick count"   1 "refused"     kept.png    - -- --num-main-ticks 0 -o kept.png
expect "an adjusted pen width"  0 ""            pen.png     - -- --pointer-width 3 --pointer-width -3 -o pen.png
# The scale's settings: a logarithmic scale from zero is refused, from 1 taken.
expect "a log scale from zero"  1 "refused"     x.png       - -- --scale-type log -o x.png
expect "a log scale from one"   0 ""            log.png     - -- --full-scale-min 1 --scale-type log --reversed \
  --tick-values 1,3,10,30,100 --bands 1:10:clLime:low,50:100:0x0000FF:high -o log.png
expect "an inverted band"       1 "refused"     x.png       - -- --bands 20:10:clRed -o x.png
expect "a malformed band"       2 "FROM:TO"     x.png       - -- --bands 20:30 -o x.png
expect "a tick value not finite" 1 "refused"    x.png       - -- --tick-values 1,inf -o x.png
[[ $(cat kept.png) == "old picture" ]] || fail "kept.png lost its bytes"

if (( failures )); then
  echo "$failures case(s) failed"
  exit 1
fi
echo PASS
