#!/usr/bin/env bash
# Queues a branch for landing: the train (scripts/dev/train.sh) merges it onto
# main with the other waiting branches, runs the whole test command as CI does
# and moves main only when everything passes.
#   land.sh BRANCH          queue BRANCH at its current commit
#   land.sh --status BRANCH the last result for BRANCH (landed, failed, conflict), or that it waits
#                           (with the outcome of an earlier commit that landed or failed meanwhile)
#   land.sh --wait BRANCH   wait until the train has a result for BRANCH, print it
# The queue lives in $KORVANE_LANDING (default /work/landing), outside every
# checkout, so all worktrees of this machine share it.
set -euo pipefail
landing="${KORVANE_LANDING:-/work/landing}"
mkdir -p "$landing/queue" "$landing/results"

case "${1:-}" in
  --status)
    if [ -e "$landing/queue/$2" ]; then
      echo "queued at $(cut -c"$((${#2} + 2))"- "$landing/queue/$2" | cut -c1-10) (waiting or in a train)"
      cat "$landing/results/$2.earlier" 2>/dev/null || true
    else
      cat "$landing/results/$2" 2>/dev/null || echo "no result for $2 yet"
    fi
    exit 0 ;;
  --wait)
    while [ -e "$landing/queue/$2" ] || [ ! -e "$landing/results/$2" ]; do sleep 30; done
    cat "$landing/results/$2"
    exit 0 ;;
  ""|-*)
    echo "usage: land.sh BRANCH | --status BRANCH | --wait BRANCH" >&2
    exit 2 ;;
esac

branch="$1"
sha="$(git rev-parse --verify "refs/heads/$branch")"
if [ -n "$(git -C "$(git worktree list --porcelain | awk -v b="refs/heads/$branch" '$1=="worktree"{w=$2} $1=="branch" && $2==b{print w}')" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  echo "note: $branch has uncommitted changes; only commit $sha is queued" >&2
fi
rm -f "$landing/results/$branch" "$landing/results/$branch.earlier"
printf '%s %s\n' "$branch" "$sha" > "$landing/queue/$branch.tmp"
mv "$landing/queue/$branch.tmp" "$landing/queue/$branch"
echo "queued $branch at ${sha:0:10}"
