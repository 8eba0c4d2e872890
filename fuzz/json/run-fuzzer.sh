#!/bin/sh
# Builds the JSON fuzz target with clang's libFuzzer (plus ASan and UBSan) into the build
# folder and runs it for a bounded time, starting from the seed corpus. New inputs it
# finds stay in the build folder; copy interesting ones into fuzz/json/corpus by hand.
# usage: run-fuzzer.sh SOURCE_DIR BUILD_DIR [SECONDS]
set -eu
source_dir=$1
build_dir=$2
seconds=${3:-25}
clang=$(command -v clang++-14 || command -v clang++)
mkdir -p "$build_dir/corpus"
"$clang" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$source_dir/src" \
    "$source_dir/fuzz/json/JsonFuzzTarget.cpp" \
    "$source_dir"/src/net/Json*.cpp "$source_dir/src/net/CommonText.cpp" \
    "$source_dir/src/platform/foundation/Encoding.cpp" \
    "$source_dir/src/platform/foundation/Uuid.cpp" \
    "$source_dir/src/platform/foundation/Log.cpp" \
    -o "$build_dir/json-fuzzer"
exec "$build_dir/json-fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build_dir/" "$build_dir/corpus" "$source_dir/fuzz/json/corpus"
