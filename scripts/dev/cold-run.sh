#!/usr/bin/env bash
# Measures a cold run of the README's test command: a fresh clone of a
# commit, an empty build folder and an empty compiler cache, CI's settings.
# Prints the CPU time (user + system) and the wall time of the whole run, the
# ten slowest tests and the ten slowest build steps of each build folder.
#   cold-run.sh [--cpus LIST] [--commit REV] FOLDER
#     --cpus LIST   run pinned to those processors (taskset), e.g. 0,1
#     --commit REV  what to clone (default: main of this checkout)
#     FOLDER        scratch folder for the clone and its cache; removed after
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cpus="" commit="main"
while [ $# -gt 1 ]; do
  case "$1" in
    --cpus) cpus="$2"; shift 2 ;;
    --commit) commit="$2"; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: cold-run.sh [--cpus LIST] [--commit REV] FOLDER" >&2; exit 2; }
scratch="$1"
[ ! -e "$scratch" ] || { echo "cold-run.sh: $scratch exists" >&2; exit 2; }

mkdir -p "$scratch"
trap 'rm -rf "$scratch/clone" "$scratch/ccache"' EXIT  # the logs stay
git clone -q --no-hardlinks "$repo" "$scratch/clone"
git -C "$scratch/clone" checkout -q "$(git -C "$repo" rev-parse "$commit")"

# CI removes each build folder after its suite: their build logs are copied
# out meanwhile, for the slowest steps.
export CCACHE_DIR="$scratch/ccache" CI=true
mkdir -p "$scratch/steps"
(
  while sleep 10; do
    for log in "$scratch/clone"/build*/.ninja_log; do
      [ -f "$log" ] && cp "$log" "$scratch/steps/$(basename "$(dirname "$log")").ninja_log" || true
    done
  done
) &
copier=$!
pin=()
if [ -n "$cpus" ]; then
  pin=(taskset -c "$cpus")  # nproc, and so the job counts, follow the pinning
fi
status=0
/usr/bin/time -f "cold run: %U s user, %S s system, %e s wall, exit %x" -o "$scratch/time.txt" \
  "${pin[@]}" "$scratch/clone/scripts/test.sh" >"$scratch/run.log" 2>&1 || status=$?
kill "$copier" 2>/dev/null || true
cat "$scratch/time.txt"
awk '/cold run/ { printf "cold run: %.1f CPU-minutes\n", ($3 + $6) / 60 }' "$scratch/time.txt"

echo "slowest tests:"
grep -E 'Test +#[0-9]+: .* sec' "$scratch/run.log" |
  sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec.*/\2 \1/' | sort -rn | head -10
for log in "$scratch/steps"/*.ninja_log; do
  [ -f "$log" ] || continue
  echo "slowest build steps of $(basename "$log" .ninja_log):"
  awk -F'\t' 'NR > 1 { printf "%.1f %s\n", ($2 - $1) / 1000, $4 }' "$log" | sort -rn | head -10
done
exit $status
