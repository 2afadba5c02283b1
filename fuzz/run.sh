#!/bin/sh
# Builds the fuzz targets with clang in build/fuzz and runs the scene file fuzzer.
#   fuzz/run.sh [SECONDS] [extra libFuzzer flags...]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DROLVEX_FUZZ=ON -DROLVEX_TESTS=OFF -DROLVEX_BENCH=OFF >/dev/null
cmake --build build/fuzz --target scene_file_fuzz -j6
mkdir -p build/fuzz/fuzz/corpus
exec build/fuzz/fuzz/scene_file_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -dict=fuzz/scene_file.dict "$@" build/fuzz/fuzz/corpus fuzz/corpus
