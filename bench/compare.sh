#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
#
# Runs this tree's benchmarks against the library of an older commit and this
# tree's library, one after the other in the same sitting, and prints both side
# by side with their ratio. Shared machines are noisy: compare ratios.
#
#   bench/compare.sh BASE_COMMIT [BENCHMARK_FILTER]
#
# Both are Release builds of the core's benchmarks (QUORL_BENCH_CORE_ONLY); with
# QUORL_BENCH_ALL=1 in the environment, of all of them, for a base that has every
# class they use. The older library is built in a temporary directory from
# `git archive BASE_COMMIT`, with this tree's bench/ in place of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:?usage: bench/compare.sh BASE_COMMIT [BENCHMARK_FILTER]}
filter=${2:-.}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/base"
git archive "$base" | tar -x -C "$work/base"
rm -rf "$work/base/bench"
cp -r bench "$work/base/bench"
core_only=ON
[ "${QUORL_BENCH_ALL:-0}" = 1 ] && core_only=OFF
options=(-DCMAKE_BUILD_TYPE=Release -DQUORL_BUILD_TESTS=OFF -DQUORL_BUILD_EXAMPLES=OFF -DQUORL_BUILD_BENCHMARKS=ON
         -DQUORL_BENCH_CORE_ONLY=$core_only)
cmake -S "$work/base" -B "$work/base-build" "${options[@]}" >/dev/null
cmake --build "$work/base-build" -j8 --target quorl_bench >/dev/null
cmake -S . -B "$work/new-build" "${options[@]}" >/dev/null
cmake --build "$work/new-build" -j8 --target quorl_bench >/dev/null

for side in base new; do
    "$work/$side-build/bench/quorl_bench" --full --benchmark_filter="$filter" \
        --benchmark_format=json --benchmark_out="$work/$side.json" >/dev/null
done

/usr/bin/python3 - "$work/base.json" "$work/new.json" <<'PY'
import json, sys

def load(path):
    return {b["name"]: b for b in json.load(open(path))["benchmarks"] if b.get("run_type") != "aggregate"}

base, new = load(sys.argv[1]), load(sys.argv[2])
skipped = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
           "family_index", "per_family_instance_index", "time_unit", "cpu_time", "aggregate_name",
           "error_occurred", "error_message"}
print(f"{'benchmark':58} {'measure':18} {'before':>12} {'after':>12} {'after/before':>12}")
for name, after in new.items():
    before = base.get(name)
    if not before:
        continue
    for key in ["real_time"] + sorted(k for k in after if k not in skipped and k != "real_time"):
        if key not in before or not isinstance(after[key], (int, float)):
            continue
        old, now = before[key], after[key]
        ratio = f"{now / old:.3f}" if old else "-"
        label = "time (" + after["time_unit"] + ")" if key == "real_time" else key
        print(f"{name:58} {label:18} {old:12.4g} {now:12.4g} {ratio:>12}")
PY
