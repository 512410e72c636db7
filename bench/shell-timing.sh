#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Times quorl-shell on generated scripts, to show that a command costs the same
# whatever the size of the network. For each size N it builds a chain of N
# nodes (N add and N-1 connect lines), then runs 20,000 further commands on that
# network (connect, disconnect, rename, add, remove, undo and redo), and prints
# the cost per line of each phase; then it saves the chain and times loading
# it a second time over the first, which replaces the whole network that the
# shell's editor watches. Build the shell optimised first, e.g.
#   cmake --workflow --preset demo
#   bench/shell-timing.sh build/demo/examples/quorl-shell
# Usage: shell-timing.sh QUORL_SHELL [SIZE...]   (default sizes: 1000 10000 100000)
set -euo pipefail

shell=${1:?usage: shell-timing.sh QUORL_SHELL [SIZE...]}
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build_chain() { # N: a chain of N add nodes, each feeding the next
    awk -v n="$1" 'BEGIN {
        for (i = 0; i < n; ++i) print "add Root.n" i " Math/add";
        for (i = 1; i < n; ++i) print "connect Root.n" (i - 1) ".sum Root.n" i ".a";
    }'
}

# The reconnected links are near the chain's end: connect checks that no loop
# is closed by walking downstream of the input, which is the rest of the
# chain, so a link in the middle of a chain of N costs N/2 (--allow-cycles
# skips the walk).
edit_commands() { # N: 20,000 commands on the chain, 2,500 rounds of 8
    awk -v n="$1" 'BEGIN {
        for (r = 0; r < 2500; ++r) {
            k = n - 1 - r % 10;
            m = int(n / 4) + r % int(n / 2);
            print "disconnect Root.n" (k - 1) ".sum Root.n" k ".a";
            print "connect Root.n" (k - 1) ".sum Root.n" k ".a";
            print "rename Root.n" m " renamed";
            print "undo";
            print "add Root.extra" r " Math/add";
            print "remove Root.extra" r;
            print "undo";
            print "redo";
        }
    }'
}

seconds() { # SCRIPT: the run's wall time in seconds
    local start end
    start=$(date +%s.%N)
    "$shell" "$1" > /dev/null || { echo "quorl-shell failed on $1" >&2; exit 1; }
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

printf '%8s %12s %10s %16s %16s %10s\n' nodes "build lines" "build s" "us/build line" "us/edit command" "replace s"
for n in "${sizes[@]}"; do
    build_chain "$n" > "$work/build.quorl"
    { build_chain "$n"; edit_commands "$n"; } > "$work/edit.quorl"
    lines=$(wc -l < "$work/build.quorl")
    build=$(seconds "$work/build.quorl")
    both=$(seconds "$work/edit.quorl")
    { build_chain "$n"; echo "save $work/chain.json"; } > "$work/save.quorl"
    "$shell" "$work/save.quorl" > /dev/null
    echo "load $work/chain.json" > "$work/load.quorl"
    printf 'load %s\nload %s\n' "$work/chain.json" "$work/chain.json" > "$work/reload.quorl"
    once=$(seconds "$work/load.quorl")
    twice=$(seconds "$work/reload.quorl")
    printf '%8d %12d %10.2f %16.1f %16.1f %10.2f\n' "$n" "$lines" "$build" \
        "$(echo "$build * 1000000 / $lines" | bc -l)" "$(echo "($both - $build) * 1000000 / 20000" | bc -l)" \
        "$(echo "$twice - $once" | bc -l)"
done
