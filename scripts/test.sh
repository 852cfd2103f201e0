#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test in both
# configurations: the sanitizer build (the system allocator behind the engine
# heap) and the plain build with the engine's own heap, which players run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

plain_dir="${KORVANE_PLAIN_BUILD_DIR:-$root/build-plain}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# run_suite <folder> <sanitizers> [ctest arguments]: configures and builds
# the folder, runs what $after_build names (if anything) and then the tests.
run_suite() {
  local dir="$1" sanitize="$2"
  shift 2
  configure_in "$dir" "$sanitize" -DZIZUZ_CTEST_PER_SUITE=ON
  "$root/scripts/check-link-cycles.sh" --graph-written "$dir"
  cmake --build "$dir" -j "$jobs"
  ${after_build:-}
  local ctest_args=(--test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600)
  if [ "${CI:-}" = "true" ]; then
    ctest_args+=(--no-tests=error)
  fi
  ctest "${ctest_args[@]}" "$@"
}

# done_with <folder>: CI's clean clone never builds in a folder again, and the
# sanitizer build's test programs (each links the whole engine) alone take
# some fifteen gigabytes; side by side with the other two folders they fill
# the disk. A failed suite stops the script first, so its folder stays; a
# landing queue that builds the same folders again sets KORVANE_KEEP_BUILDS.
done_with() {
  if [ "${CI:-}" = "true" ] && [ -z "${KORVANE_KEEP_BUILDS:-}" ]; then
    rm -rf "$1"
  fi
}

# A script that ends early waits for what it started, so that nothing goes
# on in a folder the next run uses.
trap 'wait' EXIT

# start_replays <folder>: the play sessions replayed by the folder's korvane
# while the script goes on (a replay runs one program at a time, beside the
# next build). The program and the demo generator are hard-linked out of the
# folder first, so that it may be removed meanwhile. finish_replays waits for
# them, shows what they said and fails with them.
replays=()
start_replays() {
  local copy="$1-replay"
  rm -rf "$copy"
  mkdir -p "$copy/bin/Win64" "$copy/tools/demo"
  ln -f "$1/bin/Win64/korvane" "$copy/bin/Win64/korvane" 2>/dev/null || cp "$1/bin/Win64/korvane" "$copy/bin/Win64/korvane"
  ln -f "$1/tools/demo/demo" "$copy/tools/demo/demo" 2>/dev/null || cp "$1/tools/demo/demo" "$copy/tools/demo/demo"
  "$root/scripts/replay-sessions.sh" "$copy/bin/Win64/korvane" >"$copy/replay.log" 2>&1 &
  replays+=("$!:$copy")
}
finish_replays() {
  local entry status=0
  for entry in "${replays[@]}"; do
    wait "${entry%%:*}" || status=1
    cat "${entry#*:}/replay.log"
    rm -rf "${entry#*:}"
  done
  replays=()
  return $status
}

# The fuzz targets, which the sanitizer build makes beside its tests (its
# libraries carry the fuzzer's coverage): each is seeded by the script the
# build writes for it and runs ten seconds over its corpus (and what earlier
# runs in the folder added to it); the seeding scripts and then the runs
# share the cores.
fuzz_dir="$build_dir"

# in_scratch <target> <command...>: the command with its temporary folder
# (TMPDIR) a folder of the target's own in the build folder, removed after
# it: the targets' scratch files and folders never pile up in /tmp.
in_scratch() {
  local scratch="$fuzz_dir/scratch_$1" status=0
  shift
  mkdir -p "$scratch"
  TMPDIR="$scratch" "$@" || status=$?
  rm -rf "$scratch"
  return $status
}

# seed <target>: the target's seeding script over corpus_<target>, its log in
# seed_<target>.log. Each script writes only its own corpus and scratch folder.
seed() {
  in_scratch "$1" sh "$fuzz_dir/fuzz/seed_$1.sh" "$fuzz_dir/corpus_$1" >"$fuzz_dir/seed_$1.log" 2>&1
}

# run_fuzz <target>: ten seconds of fuzz/zizuz_fuzz_<target> over
# corpus_<target>, its log in fuzz_<target>.log; an input running past 60
# seconds counts as a hang. A failure keeps the input in the build folder.
run_fuzz() {
  local target="$1"
  in_scratch "$target" "$fuzz_dir/fuzz/zizuz_fuzz_$target" -max_total_time=10 -timeout=60 -rss_limit_mb=4096 \
    -artifact_prefix="$fuzz_dir/${target}_" "$fuzz_dir/corpus_$target" >"$fuzz_dir/fuzz_$target.log" 2>&1
}

# for_each_target <step>: "<step> <target>" for every fuzz target, $jobs at a
# time; a target whose step fails leaves <step>_<target>.failed behind. It
# runs in a subshell of its own, whose waits see only its own steps: the
# replays started before it stay the main shell's to wait for.
for_each_target() {
  (
    local step="$1" target running=0
    rm -f "$fuzz_dir/${step}"_*.failed
    for target in "${fuzz_targets[@]}"; do
      if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
      fi
      ( "$step" "$target" || touch "$fuzz_dir/${step}_$target.failed" ) &
      running=$((running + 1))
    done
    wait
  )
}

# failed_targets <step> <log prefix>: shows the log of each target whose step
# failed and names them in $failed.
failed_targets() {
  local step="$1" log="$2" target
  failed=()
  for target in "${fuzz_targets[@]}"; do
    if [ -e "$fuzz_dir/${step}_$target.failed" ]; then
      tail -n 60 "$fuzz_dir/${log}_$target.log"
      failed+=("$target")
    fi
  done
}

# run_fuzz_targets: seeds every target the build lists (fuzz_targets.txt),
# then runs each; fails naming the targets that failed.
run_fuzz_targets() {
  mapfile -t fuzz_targets < "$fuzz_dir/fuzz/fuzz_targets.txt"
  echo "== ${#fuzz_targets[@]} fuzz targets: ${fuzz_targets[*]}"
  for_each_target seed
  failed_targets seed seed
  if [ "${#failed[@]}" -gt 0 ]; then
    echo "seeding failed for fuzz targets: ${failed[*]}" >&2
    return 1
  fi

  for_each_target run_fuzz
  failed_targets run_fuzz fuzz
  fuzz_failed=("${failed[@]}")
  for target in "${fuzz_targets[@]}"; do
    if [ ! -e "$fuzz_dir/run_fuzz_$target.failed" ]; then
      echo "$target: $(grep -E '^Done [0-9]+ runs' "$fuzz_dir/fuzz_$target.log" | tail -n 1)"
    fi
  done
  if [ "${#fuzz_failed[@]}" -gt 0 ]; then
    echo "fuzz targets failed: ${fuzz_failed[*]}; their inputs are in $fuzz_dir" >&2
    return 1
  fi
}

echo "== sanitizer build ($build_dir)"
run_suite "$build_dir" "address,undefined" "$@"
start_replays "$build_dir"
echo "== fuzz targets of the sanitizer build"
run_fuzz_targets
done_with "$build_dir"
echo "== plain build with the engine heap ($plain_dir)"
run_suite "$plain_dir" "" "$@"
echo "== play sessions of the sanitizer build"
finish_replays
echo "== play sessions of the plain build"
"$root/scripts/replay-sessions.sh" "$plain_dir/bin/Win64/korvane"
# The way a player starts the game: scripts/run.sh on the plain build just
# made, in a hidden window under a virtual X server, for a short command file
# that quits; a fresh per-user folder; without a sound device it plays silent.
run_check="$(mktemp -d)"
printf 'Frames(20)\nQuit()\n' > "$run_check/quit.txt"
mkdir -p "$run_check/user"
echo "== scripts/run.sh"
env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u KORVANE_SANITIZE KORVANE_PLAIN_BUILD_DIR="$plain_dir" \
  KORVANE_USER_ROOT="$run_check/user" \
  "$root/tests/support/run-with-xvfb.sh" "-screen 0 1280x720x24 -nolisten tcp" \
  "$root/scripts/run.sh" -hidden -resolution=720p "-script=$run_check/quit.txt" >"$run_check/run.log" 2>&1 || {
  tail -n 40 "$run_check/run.log"; echo "scripts/run.sh did not end with 0" >&2; exit 1; }
rm -rf "$run_check"
done_with "$plain_dir"
