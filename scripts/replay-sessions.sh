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
#   replay-sessions.sh <build>/bin/Win64/korvane            replay them all
#   replay-sessions.sh <build>/bin/Win64/korvane --record   record them again from their scripts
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

run_korvane() {
  local user="$work/user-$1"
  local from="$2"
  shift 2
  rm -rf "$user"
  if [ -n "$from" ]; then
    [ -d "$work/user-$from" ] || { echo "the session $from left no per-user folder" >&2; return 1; }
    cp -a "$work/user-$from" "$user"
  fi
  mkdir -p "$user"
  env -u SDL_VIDEODRIVER KORVANE_D3D11_DEVICE="${KORVANE_D3D11_DEVICE:-null}" KORVANE_USER_ROOT="$user" \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    "$root/tests/support/run-with-xvfb.sh" "-screen 0 1920x1080x24 -nolisten tcp" "$game/bin/Win64/korvane" -hidden -vsync=1 -resolution=720p -session "$@"
}

# Recording starts from the scripts, replaying from the recordings.
pattern="*.session"
[ "$mode" = "--record" ] && pattern="*.script"
failed=0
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
  first="$(grep -n -m 1 -E '^==[0-9]+==ERROR|runtime error:' "$1" | cut -d: -f1)"
  if [ -n "$first" ]; then
    sed -n "${first},$((first + 80))p" "$1"
  else
    tail -n 30 "$1"
  fi
}
for found in "${ordered[@]}"; do
  name="$(basename "${found%.*}")"
  from=""
  [ -f "$sessions/$name.user" ] && from="$(tr -d '[:space:]' <"$sessions/$name.user")"
  session="$sessions/$name.session"
  script=()
  if [ -f "$sessions/$name.script" ]; then
    script=("-script=$sessions/$name.script")
    # A command file that fixes the step does so from the first frame on, so
    # that the sound runs in lock step with the frames from its set-up.
    step="$(sed -n 's/^Timestep(\([0-9.]*\)).*/\1/p' "$sessions/$name.script" | head -n 1)"
    if [ -n "$step" ]; then
      script+=("-timestep=$step")
    fi
  fi
  if [ "$mode" = "--record" ]; then
    (cd "$work" && run_korvane "$name" "$from" "-log=$session" "${script[@]}" >"$work/$name.log" 2>&1) || {
      show_log "$work/$name.log"; echo "recording $name failed" >&2; exit 1; }
    echo "recorded $name: $(grep -c '^#sum:' "$session") frames"
    continue
  fi
  cp "$session" "$work/$name.session"
  if (cd "$work" && run_korvane "$name" "$from" "-input=$work/$name.session" "${script[@]}" >"$work/$name.log" 2>&1); then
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
