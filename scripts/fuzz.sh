#!/usr/bin/env bash
# Fuzzes the gauge for SECONDS seconds: random operations on its public
# interface with the incremental picture compared to the whole-frame one every
# few operations (tests/fuzz), under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#
#   scripts/fuzz.sh SECONDS [LIBFUZZER_OPTIONS...]
#   scripts/fuzz.sh --qml SECONDS
#
# --qml: the QML item's driver instead (tests/fuzz/qml_driver.cpp: random
# operations on a live VelmorGauge, its picture compared with a fresh one's
# of the same settings) in the sanitizer build (build/asan), from a seed taken
# from the clock, on three offscreen screens of ratios 1, 1.5 and 2.
#
# With clang: builds build/fuzz (clang, libFuzzer, the sanitizers) and runs
# velmor-gauge-fuzz on the corpus in build/fuzz/corpus, which grows from run to
# run; an input that fails is written there as crash-* (run the program with
# that file to repeat it). Without clang: the seeded random-operation driver of
# the sanitizer build (build/asan) runs instead, from a seed taken from the
# clock (it prints the failing seed). Exit status 0 when nothing was found.
# VELMOR_JOBS sets the compile jobs (default: nproc).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${VELMOR_JOBS:-$(nproc)}
qml=0
if [[ ${1:-} == --qml ]]; then
  qml=1
  shift
fi
seconds=${1:-}
[[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: scripts/fuzz.sh [--qml] SECONDS [LIBFUZZER_OPTIONS...]" >&2; exit 64; }
shift

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

bash "$root/scripts/setup.sh"
if (( qml )); then
  dir=$root/build/asan
  echo "==> the QML item's driver of the sanitizer build ($dir)"
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVELMOR_SANITIZE=ON \
    -DVELMOR_BUILD_TESTS=ON -DVELMOR_BUILD_BENCH=OFF >/dev/null
  cmake --build "$dir" --target velmor-gauge-qml-fuzz-driver -j"$jobs"
  export QT_QPA_PLATFORM="offscreen:configfile=$root/tests/lifetimes/screens.json"
  exec "$dir/tests/fuzz/velmor-gauge-qml-fuzz-driver" --seed "$(date +%s)" --seconds "$seconds"
fi
if command -v clang++ >/dev/null 2>&1; then
  dir=$root/build/fuzz
  echo "==> libFuzzer build in $dir (clang)"
  CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DVELMOR_SANITIZE=ON -DVELMOR_FUZZ=ON -DVELMOR_BUILD_TESTS=ON -DVELMOR_BUILD_BENCH=OFF \
    -DVELMOR_BUILD_APP=OFF >/dev/null
  cmake --build "$dir" --target velmor-gauge-fuzz -j"$jobs"
  mkdir -p "$dir/corpus"
  cd "$dir"
  echo "==> fuzzing for $seconds s"
  # -len_control=0: inputs of any length up to max_len from the start (by
  # default libFuzzer grows them slowly, and a dozen bytes are one or two
  # operations).
  exec "$dir/tests/fuzz/velmor-gauge-fuzz" -max_total_time="$seconds" -max_len=2048 -len_control=0 -timeout=60 \
    -rss_limit_mb=6144 -print_final_stats=1 "$@" "$dir/corpus"
fi

dir=$root/build/asan
echo "==> clang is missing: the seeded driver of the sanitizer build ($dir) instead"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVELMOR_SANITIZE=ON \
  -DVELMOR_BUILD_TESTS=ON -DVELMOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target velmor-gauge-fuzz-driver -j"$jobs"
exec "$dir/tests/fuzz/velmor-gauge-fuzz-driver" --seed "$(date +%s)" --seconds "$seconds"
