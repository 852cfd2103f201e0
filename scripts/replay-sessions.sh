#!/usr/bin/env bash
# Replays every play session of tests/data/sessions with korvane, hidden
# under a virtual X server: each frame must match its recording (korvane
# ends at the first frame that differs, naming it: the game's log takes that
# error line as the end of the program). A session NAME.session may come with
# NAME.script, the command file that drove its recording; it plays again
# during the replay. Each session runs from a game root of its own (the
# program in bin/Win64 beside freshly generated demo data) with a fresh
# per-user folder, so nothing of a developer's own files enters the state;
# a session with NAME.user (which names another session) runs after the
# others on a copy of the per-user folder that session left.
# A command file whose first step command fixes the step runs with that step
# from the start (-timestep=), as the in-process demo replay does. Every
# session runs at 720p (-resolution=720p), as the in-process road does.
# Replays run side by side, each on two processors of its own (as on a
# two-core machine: the game then starts two workers, where on all of a large
# machine's processors most of its CPU went to workers waiting for work),
# KORVANE_REPLAY_JOBS at a time (default: half the processors this script
# may use); their results are shown in the sessions' order. Recording runs
# one session at a time, the same way.
#   replay-sessions.sh <build>/bin/Win64/korvane            replay them all
#   replay-sessions.sh <build>/bin/Win64/korvane --record   record them again from their scripts
# KORVANE_SESSIONS="NAME ..." limits either to those sessions.
# The demo generator is taken from the same build (KORVANE_DEMO for another).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
korvane="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
build="$(cd "$(dirname "$korvane")/../.." && pwd)"
demo="${KORVANE_DEMO:-$build/tools/demo/demo}"
mode="${2:-replay}"
sessions="$root/tests/data/sessions"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The game root: a hard link of the program where the file system allows it.
game="$work/root"
mkdir -p "$game/bin/Win64"
ln "$korvane" "$game/bin/Win64/korvane" 2>/dev/null || cp "$korvane" "$game/bin/Win64/korvane"
"$demo" "$game" >"$work/demo.log" 2>&1 || { cat "$work/demo.log"; echo "the demo data could not be written" >&2; exit 1; }

# The processors this script may use, from its affinity list ("0-3,8,10").
processors=()
IFS=, read -r -a ranges <<<"$(taskset -cp $$ | sed 's/.*: *//')"
for range in "${ranges[@]}"; do
  if [[ "$range" == *-* ]]; then
    for ((cpu = ${range%-*}; cpu <= ${range#*-}; cpu++)); do processors+=("$cpu"); done
  elif [ -n "$range" ]; then
    processors+=("$range")
  fi
done
slots=$(( ${#processors[@]} / 2 ))
[ "$slots" -ge 1 ] || slots=1
slots="${KORVANE_REPLAY_JOBS:-$slots}"
# slot_processors <slot>: the two processors of a slot (all of them with
# fewer than two).
slot_processors() {
  if [ "${#processors[@]}" -lt 2 ]; then
    local IFS=,
    echo "${processors[*]}"
  else
    local first=$(( ($1 * 2) % (${#processors[@]} - ${#processors[@]} % 2) ))
    echo "${processors[$first]},${processors[$((first + 1))]}"
  fi
}

# run_korvane <name> <session it continues or ""> <slot> <arguments...>
run_korvane() {
  local user="$work/user-$1"
  local from="$2"
  local slot="$3"
  shift 3
  rm -rf "$user"
  if [ -n "$from" ]; then
    [ -d "$work/user-$from" ] || { echo "the session $from left no per-user folder" >&2; return 1; }
    cp -a "$work/user-$from" "$user"
  fi
  mkdir -p "$user"
  env -u SDL_VIDEODRIVER KORVANE_D3D11_DEVICE="${KORVANE_D3D11_DEVICE:-null}" KORVANE_USER_ROOT="$user" \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    taskset -c "$(slot_processors "$slot")" "$root/tests/support/run-with-xvfb.sh" "-screen 0 1920x1080x24 -nolisten tcp" "$game/bin/Win64/korvane" -hidden -vsync=1 -resolution=720p -session "$@"
}

# Recording starts from the scripts, replaying from the recordings.
pattern="*.session"
[ "$mode" = "--record" ] && pattern="*.script"
# Sessions on their own folder first, then those that continue another's.
ordered=()
for found in "$sessions"/$pattern; do
  [ -e "$found" ] && [ ! -f "${found%.*}.user" ] && ordered+=("$found")
done
for found in "$sessions"/$pattern; do
  [ -e "$found" ] && [ -f "${found%.*}.user" ] && ordered+=("$found")
done
# show_log <log>: what a failed run said: the first sanitizer report in it
# whole (the end of the log would cut off its stack), else the log's end.
show_log() {
  local first
  # No report in the log is the usual case: grep's status must not end the
  # script (set -e with pipefail) before the log is shown.
  first="$(grep -n -m 1 -E '^==[0-9]+==ERROR|runtime error:' "$1" | cut -d: -f1)" || true
  if [ -n "$first" ]; then
    sed -n "${first},$((first + 80))p" "$1"
  else
    tail -n 30 "$1"
  fi
}
# session_arguments <name>: the session it continues (from) and its command
# file's arguments (script).
session_arguments() {
  from=""
  [ -f "$sessions/$1.user" ] && from="$(tr -d '[:space:]' <"$sessions/$1.user")"
  script=()
  if [ -f "$sessions/$1.script" ]; then
    script=("-script=$sessions/$1.script")
    # A command file that fixes the step does so from the first frame on, so
    # that the sound runs in lock step with the frames from its set-up.
    step="$(sed -n 's/^Timestep(\([0-9.]*\)).*/\1/p' "$sessions/$1.script" | head -n 1)"
    if [ -n "$step" ]; then
      script+=("-timestep=$step")
    fi
  fi
}
names=()
for found in "${ordered[@]}"; do
  name="$(basename "${found%.*}")"
  # KORVANE_SESSIONS="a b" plays or records only those (a session another
  # continues must be among them).
  if [ -n "${KORVANE_SESSIONS:-}" ] && [[ " $KORVANE_SESSIONS " != *" $name "* ]]; then
    continue
  fi
  names+=("$name")
done

if [ "$mode" = "--record" ]; then
  for name in "${names[@]}"; do
    session_arguments "$name"
    session="$sessions/$name.session"
    (cd "$work" && run_korvane "$name" "$from" 0 "-log=$session" "${script[@]}" >"$work/$name.log" 2>&1) || {
      show_log "$work/$name.log"; echo "recording $name failed" >&2; exit 1; }
    echo "recorded $name: $(grep -c '^#sum:' "$session") frames"
  done
  exit 0
fi

# replay <name> <slot>: replays the session on the slot's processors; its
# exit status goes to NAME.status.
replay() {
  local status=0
  session_arguments "$1"
  cp "$sessions/$1.session" "$work/$1.session"
  (cd "$work" && run_korvane "$1" "$from" "$2" "-input=$work/$1.session" "${script[@]}" >"$work/$1.log" 2>&1) ||
    status=$?
  echo "$status" >"$work/$1.status"
}
# replay_side_by_side <name>...: the sessions, $slots at a time, each on a
# slot no other running replay has.
replay_side_by_side() {
  local name slot done_pid free=() running=()
  for ((slot = 0; slot < slots; slot++)); do free+=("$slot"); done
  declare -A slot_of=()
  for name in "$@"; do
    if [ "${#free[@]}" -eq 0 ]; then
      wait -n -p done_pid || true
      free+=("${slot_of[$done_pid]}")
      unset "slot_of[$done_pid]"
    fi
    slot="${free[0]}"
    free=("${free[@]:1}")
    replay "$name" "$slot" &
    slot_of[$!]="$slot"
  done
  wait
}
# Those on their own folder first, then those that continue another's.
alone=()
continuing=()
for name in "${names[@]}"; do
  if [ -f "$sessions/$name.user" ]; then continuing+=("$name"); else alone+=("$name"); fi
done
replay_side_by_side "${alone[@]}"
[ "${#continuing[@]}" -eq 0 ] || replay_side_by_side "${continuing[@]}"

failed=0
for name in "${names[@]}"; do
  if [ "$(cat "$work/$name.status" 2>/dev/null)" = "0" ]; then
    echo "replayed $name: $(grep -o 'replayed all [0-9]* frames' "$work/$name.log" || echo 'no frames')"
  else
    failed=1
    show_log "$work/$name.log"
    for dump in "$work/$name.session".replay.frame*.txt; do
      [ -e "$dump" ] && head -n 60 "$dump"
    done
    echo "the play session $name no longer replays as recorded" >&2
  fi
done
exit "$failed"
