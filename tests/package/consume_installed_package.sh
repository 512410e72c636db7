#!/usr/bin/env bash
# Usage: consume_installed_package.sh BUILD_DIR SCRATCH_DIR CONSUMER_SOURCE CXX CXXFLAGS
set -euo pipefail
build_dir=$1
scratch=$2
consumer=$3
cxx=$4
cxxflags=$5

rm -rf "$scratch"
prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

echo "== consumer through find_package(Quorl CONFIG)"
cmake -S "$consumer" -B "$scratch/cmake-consumer" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$cxxflags" >/dev/null
cmake --build "$scratch/cmake-consumer" >/dev/null
"$scratch/cmake-consumer/consumer"

echo "== consumer through pkg-config"
pc_file=$(find "$prefix" -name quorl.pc | head -n 1)
export PKG_CONFIG_PATH=$(dirname "$pc_file")
libdir=$(pkg-config --variable=libdir quorl)
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++17 $cxxflags "$consumer/main.cpp" -o "$scratch/pkg-consumer" \
    $(pkg-config --cflags --libs quorl) -Wl,-rpath,"$libdir"
"$scratch/pkg-consumer"
