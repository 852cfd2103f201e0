#!/usr/bin/env bash
# Replays every play session of tests/data/sessions with korvane, hidden
# under a virtual X server: each frame must match its recording (korvane
# exits 2 at the first frame that differs and leaves a dump of that frame's
# state beside a copy of the session). A session NAME.session may come with
# NAME.script, the command file that drove its recording; it plays again
# during the replay.
#   replay-sessions.sh <korvane>            replay them all
#   replay-sessions.sh <korvane> --record   record them again from their scripts
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
korvane="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
mode="${2:-replay}"
sessions="$root/tests/data/sessions"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run_korvane() {
  env -u SDL_VIDEODRIVER KORVANE_D3D11_DEVICE="${KORVANE_D3D11_DEVICE:-null}" \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$korvane" -hidden -vsync=1 -session "$@"
}

# Recording starts from the scripts, replaying from the recordings.
pattern="*.session"
[ "$mode" = "--record" ] && pattern="*.script"
failed=0
for found in "$sessions"/$pattern; do
  [ -e "$found" ] || continue
  name="$(basename "${found%.*}")"
  session="$sessions/$name.session"
  script=()
  if [ -f "$sessions/$name.script" ]; then
    script=("-script=$sessions/$name.script")
  fi
  if [ "$mode" = "--record" ]; then
    (cd "$work" && run_korvane "-log=$session" "${script[@]}" >"$work/$name.log" 2>&1) || {
      tail -n 30 "$work/$name.log"; echo "recording $name failed" >&2; exit 1; }
    echo "recorded $name: $(grep -c '^#sum:' "$session") frames"
    continue
  fi
  cp "$session" "$work/$name.session"
  if (cd "$work" && run_korvane "-input=$work/$name.session" "${script[@]}" >"$work/$name.log" 2>&1); then
    echo "replayed $name: $(grep -o 'replayed all [0-9]* frames' "$work/$name.log" || echo 'no frames')"
  else
    failed=1
    tail -n 30 "$work/$name.log"
    for dump in "$work/$name.session".replay.frame*.txt; do
      [ -e "$dump" ] && head -n 60 "$dump"
    done
    echo "the play session $name no longer replays as recorded" >&2
  fi
done
exit "$failed"
