#!/usr/bin/env bash
# Finds the names that would clash if a target's batches were drawn again:
#   check-batch-clashes.sh [TARGET_REGEX]    every batched target (or those matching)
# The builds compile a target's sources in batches (eight, or sixteen of the
# tests' own code, to a translation unit), so two sources that each define the
# same file-local name (a constant, type or helper in an anonymous namespace,
# a static function) build only while they fall into different batches: adding or removing a source moves them into
# one and breaks the build. This compiles each batched library and test
# program as a single unit of all its batched sources, syntax only, with the
# compiler and warnings of the builds and no sanitizers, and prints each
# target's errors (a clash names both definitions). Sources marked to compile
# alone stay alone. Its folder (KORVANE_CHECK_DIR, default build-batch-clashes)
# is only configured, never built. Exits 1 when any target has an error.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
dir="${KORVANE_CHECK_DIR:-$root/build-batch-clashes}"
jobs="${KORVANE_JOBS:-4}"
filter="${1:-.}"

# Configured again every run: the batches follow the sources the folders list.
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIZUZ_SANITIZE= \
  -DZIZUZ_UNITY_BATCH_SIZE=0 -DZIZUZ_UNITY_TEST_BATCH_SIZE=0 -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DZIZUZ_BUILD_BENCH=OFF \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

# One batch a target now: <folder>/<target>_batches/batch_0.cpp.
mapfile -t units < <(jq -r '.[].file' "$dir/compile_commands.json" | grep '_batches/batch_0\.cpp$' |
  awk -v filter="$filter" '{ n = split($0, part, "/"); t = part[n - 1]; sub(/_batches$/, "", t); if (t ~ filter) print }' |
  sort -u)
if [ "${#units[@]}" -eq 0 ]; then
  echo "no batched targets match $filter"
  exit 0
fi

log="$(mktemp -d)"
trap 'rm -rf "$log"' EXIT
source "$root/scripts/dev/syntax-only.sh"
check() {
  local target
  target="$(basename "$(dirname "$1")")"
  syntax_only "$dir/compile_commands.json" "$1" "$log/${target%_batches}.txt"
}
export -f check syntax_only
export dir log
printf '%s\n' "${units[@]}" | xargs -P "$jobs" -I{} bash -c 'check "$1"' _ {}

status=0
for report in "$log"/*.txt; do
  [ -e "$report" ] || continue
  if grep -q -E "error:" "$report"; then
    echo "== $(basename "$report" .txt)"
    # The errors and where the other definition of each clashing name is (an
    # overload that makes a call ambiguous is one of its candidates); the
    # first 40 distinct lines.
    grep -E "error:|note: .*(previous|declared|defined) |note: +candidate:" "$report" | sed "s|$root/||g" |
      awk '!seen[$0]++' | head -n 40 || true
    status=1
  fi
done
echo "compiled ${#units[@]} targets as one unit each: $([ $status -eq 0 ] && echo no clashes || echo clashes above)"
exit $status
