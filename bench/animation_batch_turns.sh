#!/usr/bin/env bash
# The animation batch on 1 and on 4 workers, turn by turn: each turn runs
# zizuz_bench_animation once per worker count with ZIZUZ_BENCH_UPDATES, so
# both sides see the same state of the machine, and the summary gives the
# median over the turns of each side's median and quickest update, their
# spread, and the ratios 1 worker / 4 workers.
#
#   bench/animation_batch_turns.sh [turns] [updates] [program]
#
# Turns default to 9, updates to 2000, the program to the plain build's.
# ZIZUZ_BENCH_IDLE_US, when set, idles that long before each update (the
# workers asleep, as between the game's frames).
# KORVANE_BENCH_PREFIX runs each turn under another command (default
# "chrt -f 5 taskset -c 1-10"; empty for none).
set -euo pipefail

turns="${1:-9}"
updates="${2:-2000}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${3:-$root/build-plain/bench/zizuz_bench_animation}"
read -r -a prefix <<< "${KORVANE_BENCH_PREFIX-chrt -f 5 taskset -c 1-10}"

if [[ ! -x "$program" ]]; then
  echo "no benchmark program at $program (build zizuz_bench_animation in the plain build)" >&2
  exit 1
fi

echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg); ${prefix[*]:-no prefix}"
results="$(mktemp)"
trap 'rm -f "$results"' EXIT
for turn in $(seq 1 "$turns"); do
  for workers in 1 4; do
    # Lines: "100 components of C channels on W worker(s), N updates: median M us, quickest Q us, ..."
    ZIZUZ_BENCH_WORKERS="$workers" ZIZUZ_BENCH_UPDATES="$updates" ${prefix[@]+"${prefix[@]}"} "$program" 2>/dev/null |
      awk -v turn="$turn" -v workers="$workers" '/^100 components/ {
        for (i = 1; i <= NF; ++i) {
          if ($i == "channels") channels = $(i - 1)
          if ($i == "median") median = $(i + 1)
          if ($i == "quickest") quickest = $(i + 1)
        }
        printf "%s %s %s %s %s\n", turn, workers, channels, median, quickest
      }' | tee -a "$results" |
      awk '{ printf "turn %s, %s worker(s), %s channels: median %s us, quickest %s us\n", $1, $2, $3, $4, $5 }'
  done
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

# The median of a column of numbers, and the smallest and largest.
summary() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print "0 0 0"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR] }'
}
for channels in 2 4 8 12 16 20 24 28 32 40 48 64; do
  read -r one_median one_low one_high < <(awk -v c="$channels" '$2 == 1 && $3 == c { print $4 }' "$results" | summary)
  read -r four_median four_low four_high < <(awk -v c="$channels" '$2 == 4 && $3 == c { print $4 }' "$results" | summary)
  read -r one_quickest _ _ < <(awk -v c="$channels" '$2 == 1 && $3 == c { print $5 }' "$results" | summary)
  read -r four_quickest _ _ < <(awk -v c="$channels" '$2 == 4 && $3 == c { print $5 }' "$results" | summary)
  awk -v c="$channels" -v n="$turns" -v om="$one_median" -v ol="$one_low" -v oh="$one_high" \
      -v fm="$four_median" -v fl="$four_low" -v fh="$four_high" -v oq="$one_quickest" -v fq="$four_quickest" 'BEGIN {
    printf "%s channels, %s turns: 1 worker median %.1f us (%.1f-%.1f), 4 workers %.1f us (%.1f-%.1f): %.2fx; ", c, n, om, ol, oh, fm, fl, fh, (fm > 0 ? om / fm : 0)
    printf "quickest %.1f / %.1f us: %.2fx\n", oq, fq, (fq > 0 ? oq / fq : 0)
  }'
done
