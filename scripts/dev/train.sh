#!/usr/bin/env bash
# The landing train: takes every branch queued by land.sh, merges them onto
# main in a worktree of its own, runs the README's test command exactly as CI
# does (CI=true scripts/test.sh: both builds, every test, the session replays,
# the fuzz steps) and fast-forwards main only when all of it passes. A failed
# batch of several branches is split in halves, each half tried again on the
# main of that moment, down to single branches. Results go to
# $KORVANE_LANDING/results/BRANCH, logs to $KORVANE_LANDING/trains/.
#   train.sh            run for ever (start it once, in the background)
#   train.sh --once     run the queue once and stop
# KORVANE_MAIN is the checkout that holds main (default: the one this script is in).
set -uo pipefail
landing="${KORVANE_LANDING:-/work/landing}"
main_checkout="${KORVANE_MAIN:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
train="${KORVANE_TRAIN:-/work/train}"
mkdir -p "$landing/queue" "$landing/results" "$landing/trains"

# With autogroup scheduling every login session gets an equal share of the
# CPU whatever its nice value, so a train beside busy developer sessions would
# crawl; raise this session's group where the kernel allows it.
if [ -w "/proc/$$/autogroup" ]; then
  echo -15 > "/proc/$$/autogroup" 2>/dev/null || true
fi

log() { printf '%s %s\n' "$(date +%H:%M:%S)" "$*" | tee -a "$landing/train.log"; }

ensure_worktree() {
  if [ ! -e "$train/.git" ]; then
    git -C "$main_checkout" worktree add --detach "$train" main >/dev/null
  fi
}

# result BRANCH TEXT: write the branch's result unless it was queued again meanwhile.
result() {
  local branch="$1" text="$2" queued
  queued="$(cat "$landing/queue/$branch" 2>/dev/null || true)"
  if [ -n "$queued" ] && [ "${queued#* }" != "${shas[$branch]}" ]; then
    # A newer commit waits and its own run reports; keep this one's outcome
    # where land.sh --status shows it meanwhile.
    printf '%s (commit %s; a newer commit is queued)\n' "$text" "${shas[$branch]:0:10}" > "$landing/results/$branch.earlier"
    return
  fi
  rm -f "$landing/queue/$branch" "$landing/results/$branch.earlier"
  printf '%s\n' "$text" > "$landing/results/$branch"
  log "$branch: $text"
}

# try_batch BRANCH...: merge onto main, test, land or split.
try_batch() {
  local branches=("$@") merged=() b
  ensure_worktree
  git -C "$train" merge --abort >/dev/null 2>&1
  git -C "$train" checkout -q --detach main && git -C "$train" reset -q --hard main && git -C "$train" clean -qfd
  for b in "${branches[@]}"; do
    if git -C "$train" merge -q --no-ff --no-edit -m "Merge branch '$b'" "${shas[$b]}" >/dev/null 2>&1; then
      merged+=("$b")
    else
      local files
      files="$(git -C "$train" diff --name-only --diff-filter=U | tr '\n' ' ')"
      git -C "$train" merge --abort >/dev/null 2>&1
      if [ ${#merged[@]} -gt 0 ] && git -C "$main_checkout" merge-tree --write-tree main "${shas[$b]}" >/dev/null 2>&1; then
        # It merges with main alone: the clash is with a branch of this batch,
        # so it waits for the next batch, on the main that batch leaves.
        log "$b: clashes with ${merged[*]} in $files; stays queued for the next batch"
      else
        result "$b" "conflict: merging main stopped in: $files; merge main into $b and land again"
      fi
    fi
  done
  [ ${#merged[@]} -gt 0 ] || return 0
  local stamp tlog start
  stamp="$(date +%Y%m%d-%H%M%S)"
  tlog="$landing/trains/$stamp.log"
  start=$(date +%s)
  log "train $stamp: ${merged[*]}"
  if (cd "$train" && CI=true KORVANE_KEEP_BUILDS=1 scripts/test.sh) >"$tlog" 2>&1; then
    local sha minutes
    sha="$(git -C "$train" rev-parse HEAD)"
    minutes=$(( ($(date +%s) - start) / 60 ))
    if git -C "$main_checkout" merge -q --ff-only "$sha" >/dev/null 2>&1; then
      for b in "${merged[@]}"; do result "$b" "landed in ${sha:0:10} (train $stamp, $minutes min)"; done
    else
      for b in "${merged[@]}"; do result "$b" "passed, but main could not be fast-forwarded (is $main_checkout clean and on main?); land again"; done
    fi
  elif [ ${#merged[@]} -eq 1 ]; then
    local failed
    failed="$(grep -A40 'The following tests FAILED' "$tlog" | grep -E '^\s+[0-9]+ - ' | head -20 | tr -s ' ' | tr '\n' ';')"
    [ -n "$failed" ] || failed="$(tail -n 5 "$tlog" | tr '\n' ' ')"
    result "${merged[0]}" "failed (train $stamp, log $tlog): $failed"
  else
    local half=$(( ${#merged[@]} / 2 ))
    log "train $stamp failed with ${#merged[@]} branches; splitting"
    try_batch "${merged[@]:0:$half}"
    try_batch "${merged[@]:$half}"
  fi
}

declare -A shas
while true; do
  batch=()
  for f in "$landing"/queue/*; do
    [ -f "$f" ] || continue
    case "$f" in *.tmp) continue ;; esac
    read -r b s < "$f"
    shas[$b]="$s"
    batch+=("$b")
  done
  if [ ${#batch[@]} -gt 0 ]; then
    try_batch "${batch[@]}"
  elif [ "${1:-}" = "--once" ]; then
    exit 0
  else
    sleep 30
  fi
  [ "${1:-}" = "--once" ] && [ -z "$(ls "$landing/queue" 2>/dev/null)" ] && exit 0
done
