#!/usr/bin/env bash
# Prints the frame state record of a play session at the given frames: the
# recording's checksum of each frame is spoiled in a copy, so that korvane's
# replay stops there and writes the frame's state.
#   session-state-at.sh <build> <session name> <frame>... [| grep field]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "$1" && pwd)"
name="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/bin/Win64"
cp "$build/bin/Win64/korvane" "$work/root/bin/Win64/"
"$build/tools/demo/demo" "$work/root" >/dev/null 2>&1
session="$root/tests/data/sessions/$name.session"
script=()
if [ -f "$root/tests/data/sessions/$name.script" ]; then
  script=("-script=$root/tests/data/sessions/$name.script")
  step="$(sed -n 's/^Timestep(\([0-9.]*\)).*/\1/p' "$root/tests/data/sessions/$name.script" | head -n 1)"
  [ -n "$step" ] && script+=("-timestep=$step")
fi
for frame in "$@"; do
  sed "s/^#sum:$frame:.*/#sum:$frame:0000000000000000/" "$session" >"$work/f.session"
  rm -rf "$work/user" "$work"/f.session.replay.frame*.txt
  mkdir -p "$work/user"
  (cd "$work" && env -u SDL_VIDEODRIVER KORVANE_D3D11_DEVICE=null KORVANE_USER_ROOT="$work/user" \
    "$root/tests/support/run-with-xvfb.sh" "-screen 0 1920x1080x24 -nolisten tcp" "$work/root/bin/Win64/korvane" \
    -hidden -vsync=1 -resolution=720p -session "-input=$work/f.session" "${script[@]}" >"$work/log.txt" 2>&1) || true
  for dump in "$work"/f.session.replay.frame*.txt; do
    [ -e "$dump" ] && sed "s/^/$frame: /" "$dump"
  done
done
