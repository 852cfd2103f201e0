#!/usr/bin/env bash
# Writes tests/data/demo/checksums.txt again: the state record of every frame
# of the demo replay (tests/data/demo/replay.txt), as the in-process replay
# test folds it; and beside it save_checksums.txt and load_checksums.txt, of
# the save and load replays (save.txt, load.txt). Commit the new file with a message that says why the state
# changed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure
cmake --build "$build_dir" -j "$jobs" --target demo_replay_tests
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
KORVANE_DEMO_CHECKSUMS="$root/tests/data/demo/checksums.txt" \
  "$build_dir/tests/startup/demo_replay_tests" --gtest_filter='DemoReplay.*'
echo "wrote $root/tests/data/demo/checksums.txt: $(grep -vc '^#' "$root/tests/data/demo/checksums.txt") frames"
