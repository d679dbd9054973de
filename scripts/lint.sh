#!/usr/bin/env bash
# Checks the project's own C++ sources (every tracked *.cpp and *.h):
#   1. clang-format: each file must already be formatted by the tree's
#      .clang-format (clang-format --dry-run -Werror);
#   2. clang-tidy: each tracked *.cpp that the build compiles, but the tests'
#      (--tests: those too), is analysed with the tree's .clang-tidy, using the
#      compile commands of BUILD_DIR (default build/release; built first when
#      it has none).
# Prints only the findings and exits with status 1 when there is any.
#
#   scripts/lint.sh [--format-only | --tidy-only] [--tests] [BUILD_DIR]
#
# The tests are left out of clang-tidy by default: analysing them takes twice
# as long as all the rest (GoogleTest's templates), and every test runs under
# AddressSanitizer and UndefinedBehaviorSanitizer, which catch the faults the
# checks look for where they matter.
# VELMOR_JOBS sets the number of files checked in parallel (default: nproc).
# To fix the formatting: clang-format -i FILE...
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${VELMOR_JOBS:-$(nproc)}
do_format=1 do_tidy=1 with_tests=0 build_dir=
for arg in "$@"; do
  case "$arg" in
    --format-only) do_tidy=0 ;;
    --tidy-only) do_format=0 ;;
    --tests) with_tests=1 ;;
    -h|--help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "lint.sh: unknown option '$arg' (try --help)" >&2; exit 64 ;;
    *) build_dir=$arg ;;
  esac
done
build_dir=$(realpath -m "${build_dir:-$root/build/release}")
cd "$root"

for tool in clang-format clang-tidy; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "lint.sh: $tool is not installed (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done

# The project's own sources: what git tracks (nothing generated is tracked).
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git -C "$root" ls-files -- '*.cpp' '*.h')
else
  mapfile -t sources < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print \
                         | sed 's|^\./||' | sort)
fi

failed=0

if (( do_format )); then
  echo "==> [lint] clang-format: ${#sources[@]} files"
  if ! printf '%s\0' "${sources[@]}" | xargs -0 -r -n 16 -P "$jobs" clang-format --dry-run -Werror; then
    echo "==> [lint] clang-format: files above need 'clang-format -i'"
    failed=1
  fi
fi

if (( do_tidy )); then
  db="$build_dir/compile_commands.json"
  if [[ ! -f $db ]]; then
    echo "==> [lint] no $db: configuring and building $build_dir first"
    cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build_dir" -j"$jobs" >/dev/null
  fi
  # The tracked .cpp files the build compiles; the others (a separate
  # project's, a target that this configuration leaves out) are named.
  mapfile -t units < <(grep -oE '"file": *"[^"]*"' "$db" | sed -E 's/"file": *"(.*)"/\1/' | sort -u)
  declare -A in_db=()
  for u in "${units[@]}"; do in_db[$u]=1; done
  tidy=() skipped=()
  for f in "${sources[@]}"; do
    [[ $f == *.cpp ]] || continue
    (( with_tests )) || [[ $f != tests/* ]] || continue
    if [[ -n ${in_db[$root/$f]:-} ]]; then tidy+=("$f"); else skipped+=("$f"); fi
  done
  echo "==> [lint] clang-tidy: ${#tidy[@]} files, -j$jobs (compile commands of $build_dir)"
  if (( ${#skipped[@]} )); then
    echo "==> [lint] not compiled by that build, so not analysed: ${skipped[*]}"
  fi
  # Each file's output is printed in one piece, and only when it has findings.
  # The build's own warning flags stay warnings here (-Wno-error), and flags
  # that only GCC knows are ignored: the compiler reports those, not clang-tidy.
  tidy_one() {
    local out
    out=$(clang-tidy -p "$1" --quiet --extra-arg=-Wno-error --extra-arg=-Wno-unknown-warning-option "$2" 2>&1) \
      && return 0
    grep -vE '^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$' <<<"$out"
    return 1
  }
  export -f tidy_one
  if ! printf '%s\0' "${tidy[@]}" | xargs -0 -r -n 1 -P "$jobs" bash -c 'tidy_one "$0" "$1"' "$build_dir"; then
    echo "==> [lint] clang-tidy: findings above"
    failed=1
  fi
fi

if (( failed )); then
  echo "==> [lint] FAILED"
else
  echo "==> [lint] clean"
fi
exit "$failed"
