#!/usr/bin/env bash
# Compiles library and program sources one by one, unbatched, under clang
# with the project's warnings, checking syntax only:
#   check-unbatched.sh [BASE]        the sources changed since BASE (default main)
#   check-unbatched.sh --all         every source of the libraries and programs
# The builds compile sources in batches (eight to a translation unit, the
# tests' own sixteen), and clang reports unused file-local constants and
# private fields only in a unit's own file: in a batch, what its later sources
# leave unused goes unreported. Exits 1 when any source warns. Its folder
# (KORVANE_CHECK_DIR, default build-unbatched) is only configured, never
# built: a few seconds a source.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
dir="${KORVANE_CHECK_DIR:-$root/build-unbatched}"
jobs="${KORVANE_JOBS:-4}"
base="${1:-main}"

if [ ! -f "$dir/compile_commands.json" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZIZUZ_SANITIZE= \
    -DZIZUZ_UNITY_LIBRARIES=OFF -DZIZUZ_UNITY_TESTS=OFF -DZIZUZ_BUILD_TESTS=OFF -DZIZUZ_BUILD_BENCH=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi

if [ "$base" = "--all" ]; then
  mapfile -t sources < <(jq -r '.[].file' "$dir/compile_commands.json" | grep "^$root/" | grep -v "^$dir/" | sed "s|^$root/||")
else
  mapfile -t sources < <(cd "$root" && git diff --name-only --diff-filter=d "$base" -- '*.cpp')
fi
if [ "${#sources[@]}" -eq 0 ]; then
  echo "no sources to check"
  exit 0
fi

log="$(mktemp -d)"
trap 'rm -rf "$log"' EXIT
source "$root/scripts/dev/syntax-only.sh"
check() {
  syntax_only "$dir/compile_commands.json" "$root/$1" "$log/$(tr / _ <<<"$1").txt"
}
export -f check syntax_only
export root dir log
printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} bash -c 'check "$1"' _ {}

status=0
for report in "$log"/*.txt; do
  [ -e "$report" ] || continue
  if grep -q -E "(warning|error):" "$report"; then
    cat "$report"
    status=1
  fi
done
echo "checked ${#sources[@]} sources unbatched: $([ $status -eq 0 ] && echo clean || echo warnings above)"
exit $status
