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
  cmake --build "$dir" -j "$jobs"
  local ctest_args=(--test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600)
  if [ "${CI:-}" = "true" ]; then
    ctest_args+=(--no-tests=error)
  fi
  ctest "${ctest_args[@]}" "$@"
}

echo "== sanitizer build ($build_dir)"
run_suite "$build_dir" "address,undefined" "$@"
echo "== plain build with the engine heap ($plain_dir)"
run_suite "$plain_dir" "" "$@"

# The cluster reader's fuzz target: a small clang build of it alone, run
# briefly over the writer's seeds (and what earlier runs here added to them).
fuzz_dir="${KORVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
cmake -S "$root" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZIZUZ_SANITIZE=address,undefined -DZIZUZ_FUZZ=ON -DZIZUZ_BUILD_TESTS=OFF -DZIZUZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$fuzz_dir" -j "$jobs" --target zizuz_fuzz_cluster_reader zizuz_fuzz_cluster_seeds \
  zizuz_fuzz_packed_file zizuz_fuzz_asset_index zizuz_fuzz_packed_file_seeds zizuz_fuzz_shader_bytecode \
  zizuz_fuzz_table_reader zizuz_fuzz_table_seeds
mkdir -p "$fuzz_dir/corpus"
"$fuzz_dir/fuzz/zizuz_fuzz_cluster_seeds" "$fuzz_dir/corpus"
cp "$root"/fuzz/findings/*.bin "$fuzz_dir/corpus/"
fuzz_log="$fuzz_dir/fuzz.log"
if ! "$fuzz_dir/fuzz/zizuz_fuzz_cluster_reader" -max_total_time=10 -rss_limit_mb=4096 \
    -artifact_prefix="$fuzz_dir/" "$fuzz_dir/corpus" >"$fuzz_log" 2>&1; then
  tail -n 60 "$fuzz_log"
  echo "the cluster reader's fuzz target failed; the input is in $fuzz_dir" >&2
  exit 1
fi
tail -n 1 "$fuzz_log"

# The packed-archive reader and the asset index: the same, over tools/pkg's seeds.
mkdir -p "$fuzz_dir/corpus_packed_file" "$fuzz_dir/corpus_asset_index"
"$fuzz_dir/fuzz/zizuz_fuzz_packed_file_seeds" "$fuzz_dir/corpus_packed_file" "$fuzz_dir/corpus_asset_index"
for target in packed_file asset_index; do
  fuzz_log="$fuzz_dir/fuzz_$target.log"
  if ! "$fuzz_dir/fuzz/zizuz_fuzz_$target" -max_total_time=10 -rss_limit_mb=4096 \
      -artifact_prefix="$fuzz_dir/${target}_" "$fuzz_dir/corpus_$target" >"$fuzz_log" 2>&1; then
    tail -n 60 "$fuzz_log"
    echo "the $target fuzz target failed; the input is in $fuzz_dir" >&2
    exit 1
  fi
  tail -n 1 "$fuzz_log"
done

# The shader bytecode reader, over the hand-written containers.
mkdir -p "$fuzz_dir/corpus_shader_bytecode"
cp "$root"/tests/data/dxbc/* "$fuzz_dir/corpus_shader_bytecode/"
fuzz_log="$fuzz_dir/fuzz_shader_bytecode.log"
if ! "$fuzz_dir/fuzz/zizuz_fuzz_shader_bytecode" -max_total_time=10 -rss_limit_mb=4096 \
    -artifact_prefix="$fuzz_dir/shader_bytecode_" "$fuzz_dir/corpus_shader_bytecode" >"$fuzz_log" 2>&1; then
  tail -n 60 "$fuzz_log"
  echo "the shader bytecode fuzz target failed; the input is in $fuzz_dir" >&2
  exit 1
fi
tail -n 1 "$fuzz_log"

# The data-table reader (every table class from one input), over tools/tbl's
# seeds and the hand-written rows.
mkdir -p "$fuzz_dir/corpus_table_reader"
"$fuzz_dir/fuzz/zizuz_fuzz_table_seeds" "$fuzz_dir/corpus_table_reader"
cp "$root"/tests/data/*.tbl "$fuzz_dir/corpus_table_reader/"
fuzz_log="$fuzz_dir/fuzz_table_reader.log"
if ! "$fuzz_dir/fuzz/zizuz_fuzz_table_reader" -max_total_time=10 -rss_limit_mb=4096 \
    -artifact_prefix="$fuzz_dir/table_reader_" "$fuzz_dir/corpus_table_reader" >"$fuzz_log" 2>&1; then
  tail -n 60 "$fuzz_log"
  echo "the table reader's fuzz target failed; the input is in $fuzz_dir" >&2
  exit 1
fi
tail -n 1 "$fuzz_log"
