#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
#   1. optimised (build/release): everything, the benchmarks included (built
#      so that they keep compiling, not run), the API reference (Doxygen; a
#      warning fails), then all CTest tests;
#   2. with AddressSanitizer and UndefinedBehaviorSanitizer (build/asan):
#      the libraries, the demo and the tests, then all CTest tests again.
# Fails on any build error, test failure or sanitizer report.
#
#   scripts/test.sh                  both builds
#   scripts/test.sh --release-only   only the optimised build (quick local runs)
#   scripts/test.sh --lint           also scripts/lint.sh after the optimised build
#
# VELMOR_JOBS sets the number of parallel compile, lint and test jobs (default:
# nproc). CI=true builds with VELMOR_WERROR (every compiler warning an error)
# and runs scripts/lint.sh (format check and clang-tidy).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${VELMOR_JOBS:-$(nproc)}
release_only=0
werror=OFF
lint=0
if [[ ${CI:-} == true ]]; then
  werror=ON
  lint=1
fi
for arg in "$@"; do
  case "$arg" in
    --release-only) release_only=1 ;;
    --lint) lint=1 ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "test.sh: unknown option '$arg' (try --help)" >&2; exit 64 ;;
  esac
done

# Sanitizer settings for every process the sanitizer build's tests start.
# Leak checking stays on. The suppression file lists only leaks inside system
# libraries that our code cannot free (see the file for why each is there).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

timings=()
totals=()
failed=0

elapsed() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# run_suite NAME BUILD_DIR: runs CTest in BUILD_DIR, records the counts.
run_suite() {
  local name=$1 dir=$2 log start rc=0
  log="$dir/ctest-output.log"
  start=$SECONDS
  echo "==> [$name] ctest -j$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" 2>&1 | tee "$log" || rc=$?
  timings+=("$name ctest: $(elapsed $((SECONDS - start)))")
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n1 || true)
  if [[ -n $line ]]; then
    local nfail ntotal
    nfail=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    ntotal=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
    totals+=("$((ntotal - nfail)) $nfail")
  fi
  if (( rc != 0 )); then
    echo "==> [$name] ctest FAILED (exit $rc)"
    failed=1
  fi
  # A sanitizer report inside a test that still exited 0 (a child process, a
  # report printed before a clean exit) fails the run as well.
  if [[ $name == asan ]]; then
    local full="$dir/Testing/Temporary/LastTest.log"
    if [[ -f $full ]] && grep -nE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error: |SUMMARY: (Address|Undefined|Leak)' "$full" >"$dir/sanitizer-reports.txt"; then
      echo "==> [$name] sanitizer reports found in the test output:"
      head -n 40 "$dir/sanitizer-reports.txt"
      echo "==> (full output: $full)"
      failed=1
    fi
  fi
}

# build NAME BUILD_DIR CMAKE_ARGS...: configures and builds every target.
build() {
  local name=$1 dir=$2 start
  shift 2
  start=$SECONDS
  echo "==> [$name] configure $dir"
  cmake -S "$root" -B "$dir" "$@"
  echo "==> [$name] build -j$jobs"
  cmake --build "$dir" -j"$jobs"
  timings+=("$name build: $(elapsed $((SECONDS - start)))")
}

start_all=$SECONDS
bash "$root/scripts/setup.sh"
echo "==> $(nproc) processors; using -j$jobs"

build release "$root/build/release" \
  -DCMAKE_BUILD_TYPE=Release -DVELMOR_SANITIZE=OFF -DVELMOR_WERROR=$werror \
  -DVELMOR_BUILD_TESTS=ON -DVELMOR_BUILD_BENCH=ON -DVELMOR_BUILD_APP=ON
# The API reference: Doxygen fails on any warning (an undocumented public
# member among them).
start=$SECONDS
echo "==> [docs] API reference (Doxygen)"
if grep -q '^DOXYGEN_EXECUTABLE:FILEPATH=/' "$root/build/release/CMakeCache.txt"; then
  cmake --build "$root/build/release" --target docs || { echo "==> [docs] FAILED: Doxygen warned (see above)"; failed=1; }
else
  echo "==> [docs] FAILED: doxygen is missing (scripts/setup.sh installs it)"
  failed=1
fi
timings+=("docs: $(elapsed $((SECONDS - start)))")
# The format check and clang-tidy, with the optimised build's compile commands.
if (( lint )); then
  start=$SECONDS
  echo "==> [lint] scripts/lint.sh -j$jobs"
  if ! VELMOR_JOBS=$jobs bash "$root/scripts/lint.sh" "$root/build/release"; then
    failed=1
  fi
  timings+=("lint: $(elapsed $((SECONDS - start)))")
fi
run_suite release "$root/build/release"

if (( ! release_only )); then
  # -O1 keeps the sanitizer build quick to compile and the reports' stacks
  # exact, while the rendering tests still run at a reasonable speed.
  build asan "$root/build/asan" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVELMOR_SANITIZE=ON -DVELMOR_WERROR=$werror \
    -DVELMOR_BUILD_TESTS=ON -DVELMOR_BUILD_BENCH=OFF -DVELMOR_BUILD_APP=ON
  run_suite asan "$root/build/asan"
fi

echo
echo "==> timings"
for t in "${timings[@]}"; do echo "    $t"; done
echo "    total: $(elapsed $((SECONDS - start_all)))"
passed=0 nfailed=0
for t in "${totals[@]}"; do
  read -r p f <<<"$t"
  passed=$((passed + p)); nfailed=$((nfailed + f))
done
echo "tests: $passed passed, $nfailed failed"
if (( failed )); then
  echo "==> FAILED (see the output above)"
fi
exit "$failed"
