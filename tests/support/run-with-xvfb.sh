#!/usr/bin/env bash
# run-with-xvfb.sh "SERVER ARGS" COMMAND [ARGS...]
# Runs COMMAND under a virtual X server of its own and returns its exit status.
# Many tests start servers at once, so the server picks a free display number
# itself (-displayfd) instead of the script guessing one: guesses race, and a
# lost race leaves a run on a dead or foreign display, or fails it after the
# command has passed.
set -uo pipefail
server_args="$1"
shift

tmp="$(mktemp -d -t korvane-xvfb.XXXXXX)"
xvfb_pid=""
clean_up() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap clean_up EXIT

# One cookie for whichever display the server takes: an entry of any address
# family with an empty display number matches every display.
auth="$tmp/Xauthority"
cookie="$(mcookie)"
{
  printf '\xff\xff\x00\x00\x00\x00\x00\x12MIT-MAGIC-COOKIE-1\x00\x10'
  for i in $(seq 0 2 30); do printf "\\x${cookie:$i:2}"; done
} > "$auth"

for _ in 1 2 3; do
  : > "$tmp/display"
  # shellcheck disable=SC2086 # the server arguments are words
  Xvfb $server_args -auth "$auth" -displayfd 3 3>"$tmp/display" >"$tmp/server.log" 2>&1 &
  xvfb_pid=$!
  # The server writes its display number once it accepts clients.
  for _ in $(seq 1 2000); do
    [ -s "$tmp/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.01
  done
  if [ -s "$tmp/display" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    break
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done

if [ -z "$xvfb_pid" ]; then
  echo "run-with-xvfb.sh: no virtual X server could be started" >&2
  cat "$tmp/server.log" >&2
  exit 1
fi

DISPLAY=":$(tr -dc 0-9 < "$tmp/display")" XAUTHORITY="$auth" "$@"
