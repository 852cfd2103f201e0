#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test in both
# configurations: the sanitizer build (the system allocator behind the engine
# heap) and the plain build with the engine's own heap, which players run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

plain_dir="${KORVANE_PLAIN_BUILD_DIR:-$root/build-plain}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# run_suite <folder> <sanitizers> [ctest arguments]
run_suite() {
  local dir="$1" sanitize="$2"
  shift 2
  configure_in "$dir" "$sanitize"
  "$root/scripts/check-link-cycles.sh" "$dir"
  cmake --build "$dir" -j "$jobs"
  local ctest_args=(--test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600)
  if [ "${CI:-}" = "true" ]; then
    ctest_args+=(--no-tests=error)
  fi
  ctest "${ctest_args[@]}" "$@"
}

echo "== sanitizer build ($build_dir)"
run_suite "$build_dir" "address,undefined" "$@"
"$root/scripts/replay-sessions.sh" "$build_dir/bin/Win64/korvane"
echo "== plain build with the engine heap ($plain_dir)"
run_suite "$plain_dir" "" "$@"
"$root/scripts/replay-sessions.sh" "$plain_dir/bin/Win64/korvane"

# The fuzz targets: a small clang build of them alone, each run briefly over
# its writer's seeds (and what earlier runs here added to them).
fuzz_dir="${KORVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
cmake -S "$root" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZIZUZ_SANITIZE=address,undefined -DZIZUZ_FUZZ=ON -DZIZUZ_BUILD_TESTS=OFF -DZIZUZ_BUILD_BENCH=OFF >/dev/null
"$root/scripts/check-link-cycles.sh" "$fuzz_dir"
cmake --build "$fuzz_dir" -j "$jobs" --target zizuz_fuzz_cluster_reader zizuz_fuzz_cluster_seeds \
  zizuz_fuzz_packed_file zizuz_fuzz_asset_index zizuz_fuzz_packed_file_seeds zizuz_fuzz_shader_bytecode \
  zizuz_fuzz_table_reader zizuz_fuzz_table_seeds zizuz_fuzz_command_file zizuz_fuzz_recorded_input \
  zizuz_fuzz_play_session zizuz_fuzz_shader_intake zizuz_fuzz_shader_intake_seeds \
  zizuz_fuzz_model_controller zizuz_fuzz_model_controller_seeds zizuz_fuzz_ops_reader zizuz_fuzz_ops_seeds

# run_fuzz <target> <description>: ten seconds of fuzz/zizuz_fuzz_<target>
# over corpus_<target>; a failure shows the log's end and keeps the input.
run_fuzz() {
  local target="$1" description="$2"
  local log="$fuzz_dir/fuzz_$target.log"
  if ! "$fuzz_dir/fuzz/zizuz_fuzz_$target" -max_total_time=10 -rss_limit_mb=4096 \
      -artifact_prefix="$fuzz_dir/${target}_" "$fuzz_dir/corpus_$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "the $description fuzz target failed; the input is in $fuzz_dir" >&2
    exit 1
  fi
  tail -n 1 "$log"
}

# The cluster reader, over the writer's clusters and the inputs that once broke it.
mkdir -p "$fuzz_dir/corpus_cluster_reader"
"$fuzz_dir/fuzz/zizuz_fuzz_cluster_seeds" "$fuzz_dir/corpus_cluster_reader"
cp "$root"/fuzz/findings/*.bin "$fuzz_dir/corpus_cluster_reader/"
run_fuzz cluster_reader "cluster reader's"

# The packed-archive reader and the asset index, over tools/pkg's seeds.
mkdir -p "$fuzz_dir/corpus_packed_file" "$fuzz_dir/corpus_asset_index"
"$fuzz_dir/fuzz/zizuz_fuzz_packed_file_seeds" "$fuzz_dir/corpus_packed_file" "$fuzz_dir/corpus_asset_index"
run_fuzz packed_file "packed_file"
run_fuzz asset_index "asset_index"

# The shader bytecode reader, over the hand-written containers.
mkdir -p "$fuzz_dir/corpus_shader_bytecode"
cp "$root"/tests/data/dxbc/* "$fuzz_dir/corpus_shader_bytecode/"
run_fuzz shader_bytecode "shader bytecode"

# The Vulkan device's shader intake, over the test shaders' compiled twins
# and their SPIR-V builds.
mkdir -p "$fuzz_dir/corpus_shader_intake"
"$fuzz_dir/fuzz/zizuz_fuzz_shader_intake_seeds" "$fuzz_dir/corpus_shader_intake" "$fuzz_dir"/fuzz/shader_modules/*.spv
run_fuzz shader_intake "shader intake"

# The data-table reader (every table class from one input), over tools/tbl's
# seeds and the hand-written rows.
mkdir -p "$fuzz_dir/corpus_table_reader"
"$fuzz_dir/fuzz/zizuz_fuzz_table_seeds" "$fuzz_dir/corpus_table_reader"
cp "$root"/tests/data/*.tbl "$fuzz_dir/corpus_table_reader/"
run_fuzz table_reader "table reader's"

# The model controller, over the model kit's forms written as clusters.
mkdir -p "$fuzz_dir/corpus_model_controller"
"$fuzz_dir/fuzz/zizuz_fuzz_model_controller_seeds" "$fuzz_dir/corpus_model_controller" >/dev/null
run_fuzz model_controller "model controller"

# The map description reader, over tools/ops's seeds and the hand-written file.
mkdir -p "$fuzz_dir/corpus_ops_reader"
"$fuzz_dir/fuzz/zizuz_fuzz_ops_seeds" "$fuzz_dir/corpus_ops_reader"
cp "$root"/tests/data/ops/*.ops "$fuzz_dir/corpus_ops_reader/"
run_fuzz ops_reader "map description reader's"

# The command player's two readers, over the hand-written command file and recording.
mkdir -p "$fuzz_dir/corpus_command_file" "$fuzz_dir/corpus_recorded_input"
cp "$root"/tests/data/command_player/play.txt "$fuzz_dir/corpus_command_file/"
cp "$root"/tests/data/command_player/recording.txt "$fuzz_dir/corpus_recorded_input/"
run_fuzz command_file "command file"
run_fuzz recorded_input "recorded input"

# The play-session reader, over the recorded sessions.
mkdir -p "$fuzz_dir/corpus_play_session"
cp "$root"/tests/data/sessions/*.session "$fuzz_dir/corpus_play_session/"
run_fuzz play_session "play session"

# The WebM movie stream, over the test movies and their damaged copies.
cmake --build "$fuzz_dir" -j "$jobs" --target zizuz_fuzz_webm_movie webm
"$root/tests/engine/framework/video/make_test_movies.sh" "$fuzz_dir/movies" "$fuzz_dir/tools/webm/webm"
mkdir -p "$fuzz_dir/corpus_webm_movie"
cp "$fuzz_dir"/movies/*.webm "$fuzz_dir/corpus_webm_movie/"
run_fuzz webm_movie "WebM movie"

# UV animation programs, over the tool's programs with their damaged copies and the hand-written fixtures.
cmake --build "$fuzz_dir" -j "$jobs" --target zizuz_fuzz_uv_program zizuz_fuzz_uv_program_seeds
mkdir -p "$fuzz_dir/corpus_uv_program"
"$fuzz_dir/fuzz/zizuz_fuzz_uv_program_seeds" "$fuzz_dir/corpus_uv_program"
cp "$root"/tests/data/uvprog/*.uva "$fuzz_dir/corpus_uv_program/"
run_fuzz uv_program "UV animation program"

# The sound file readers, over tools/sound's files, their damaged copies and the hand-written fixtures.
cmake --build "$fuzz_dir" -j "$jobs" --target zizuz_fuzz_sound_file zizuz_fuzz_sound_seeds
mkdir -p "$fuzz_dir/corpus_sound_file"
"$fuzz_dir/fuzz/zizuz_fuzz_sound_seeds" "$fuzz_dir/corpus_sound_file" >/dev/null
for fixture in "$root"/tests/data/sound/*.wav; do
  { printf '\000'; cat "$fixture"; } >"$fuzz_dir/corpus_sound_file/fixture_$(basename "$fixture")"
done
{ printf '\002'; cat "$root/tests/data/sound/stereo.adp"; } >"$fuzz_dir/corpus_sound_file/fixture_stereo.adp"
run_fuzz sound_file "sound file readers'"
