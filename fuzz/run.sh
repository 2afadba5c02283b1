#!/bin/sh
# Builds the fuzz targets with clang in build/fuzz and runs one of them.
#   fuzz/run.sh [TARGET] [SECONDS] [extra libFuzzer flags...]
# TARGET: level_scene_fuzz (default; seeded with the thirty levels), scene_file_fuzz,
# input_script_fuzz. New finds go to build/fuzz/fuzz/corpus/; copy the ones worth keeping into
# fuzz/corpus/ under a name that says what they test (ok_..., bad_...).
set -eu
cd "$(dirname "$0")/.."
target=${1:-level_scene_fuzz}
[ $# -gt 0 ] && shift
seconds=${1:-60}
[ $# -gt 0 ] && shift
# libFuzzer writes its finds into the first folder only; the others are read-only seeds.
seeds=
dict=
case "$target" in
  level_scene_fuzz) corpus=levels; dict=-dict=fuzz/scene_file.dict; seeds=content/scenes ;;
  scene_file_fuzz) corpus=scene_file; dict=-dict=fuzz/scene_file.dict ;;
  input_script_fuzz) corpus=input_scripts ;;
  *) echo "unknown fuzz target $target" >&2; exit 2 ;;
esac
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DROLVEX_FUZZ=ON -DROLVEX_TESTS=OFF -DROLVEX_BENCH=OFF >/dev/null
cmake --build build/fuzz --target "$target" -j"${ROLVEX_JOBS:-6}"
mkdir -p "build/fuzz/fuzz/corpus/$corpus"
# shellcheck disable=SC2086
exec "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 $dict "$@" \
  "build/fuzz/fuzz/corpus/$corpus" "fuzz/corpus/$corpus" $seeds
