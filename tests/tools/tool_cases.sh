#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
# One case of quorl-diff and quorl-merge on the files in FILES, in the scratch
# folder WORK:  tool_cases.sh QUORL_DIFF QUORL_MERGE FILES WORK CASE
# Exits 77 (skipped) for the git cases when git is not installed.
set -uo pipefail
diff_tool=$1 merge_tool=$2 files=$3 work=$4 case=$5
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

id_a="[00000000-0000-4000-8000-00000000000a]"
id_b="[00000000-0000-4000-8000-00000000000b]"
id_c="[00000000-0000-4000-8000-00000000000c]"

fail() { echo "FAIL: $*"; exit 1; }

# expect CODE EXPECTED-STDOUT COMMAND...: the exit status and the standard output.
expect() {
    local code=$1 expected=$2
    shift 2
    "$@" >out.txt 2>err.txt
    local status=$?
    [ "$status" = "$code" ] || fail "$* exited $status, not $code; stderr: $(cat err.txt)"
    [ "$(cat out.txt)" = "$expected" ] || fail "$* printed:
$(cat out.txt)
instead of:
$expected"
}

# The merged network in OUT is the one in FILE.
same_network() { "$diff_tool" "$files/$2" "$1" >/dev/null || fail "$1 differs from $2: $("$diff_tool" "$files/$2" "$1")"; }

case $case in
diff-same)
    expect 0 "" "$diff_tool" "$files/base.quorl" "$files/base.quorl"
    ;;
diff-lines)
    expect 1 "added node Root.c $id_c
connected Root.a.out $id_a -> Root.c.in $id_c" "$diff_tool" "$files/base.quorl" "$files/theirs.quorl"
    ;;
diff-json)
    expect 1 '{"changes": [
  {"kind": "nodeRenamed", "nodeId": "00000000-0000-4000-8000-00000000000a", "path": "Root.a", "newPath": "Root.src"}
]}' "$diff_tool" --json "$files/base.quorl" "$files/ours.quorl"
    ;;
diff-errors)
    expect 2 "" "$diff_tool" "$files/base.quorl" missing.quorl
    grep -q "^quorl-diff: missing.quorl: " err.txt || fail "the message names no file: $(cat err.txt)"
    expect 2 "" "$diff_tool" "$files/broken.quorl" "$files/base.quorl"
    grep -q "broken.quorl: line 2, column " err.txt || fail "the message names no place: $(cat err.txt)"
    expect 2 "" "$diff_tool" "$files/base.quorl"
    grep -q "^usage: quorl-diff" err.txt || fail "no usage: $(cat err.txt)"
    ;;
diff-version-1)
    "$diff_tool" "$files/version1.quorl" "$files/version1.quorl" >out.txt 2>err.txt
    [ $? = 1 ] || fail "two reads of one file of version 1 do not differ"
    grep -q "^quorl-diff: the networks have no node in common: files of format version 1 hold no node ids" err.txt ||
        fail "no hint about version 1: $(cat err.txt)"
    ;;
merge-clean)
    expect 0 "" "$merge_tool" "$files/base.quorl" "$files/ours.quorl" "$files/theirs.quorl" -o merged.quorl
    same_network merged.quorl merged.quorl
    ;;
merge-conflict)
    expect 1 "conflict: name of node Root.src $id_a: \"src\" in ours, \"other\" in theirs; kept ours" \
        "$merge_tool" "$files/base.quorl" "$files/ours.quorl" "$files/renamed-otherwise.quorl" -o merged.quorl
    same_network merged.quorl ours.quorl
    ;;
merge-strict)
    expect 1 "conflict: name of node Root.src $id_a: \"src\" in ours, \"other\" in theirs; kept ours" \
        "$merge_tool" --strict "$files/base.quorl" "$files/ours.quorl" "$files/renamed-otherwise.quorl" -o merged.quorl
    [ ! -e merged.quorl ] || fail "--strict wrote the merged file"
    ;;
merge-over-ours)
    cp "$files/ours.quorl" current.quorl
    expect 0 "" "$merge_tool" "$files/base.quorl" current.quorl "$files/theirs.quorl"
    same_network current.quorl merged.quorl
    ;;
merge-errors)
    cp "$files/ours.quorl" current.quorl
    expect 2 "" "$merge_tool" "$files/base.quorl" current.quorl "$files/broken.quorl"
    grep -q "broken.quorl: line 2, column " err.txt || fail "the message names no place: $(cat err.txt)"
    cmp -s current.quorl "$files/ours.quorl" || fail "a failed merge changed OURS"
    expect 2 "" "$merge_tool" "$files/base.quorl" current.quorl
    grep -q "^usage: quorl-merge" err.txt || fail "no usage: $(cat err.txt)"
    ;;
git-driver)
    # The lines of docs/FILES.md: a merge driver and a diff driver for *.quorl files.
    command -v git >/dev/null || exit 77
    tools=$(cd "$(dirname "$diff_tool")" && pwd)
    export PATH="$tools:$(dirname "$merge_tool"):$PATH" GIT_CONFIG_NOSYSTEM=1 HOME="$work"
    git init -q repo && cd repo || exit 1
    git config user.name test && git config user.email test@example.org
    echo '*.quorl merge=quorl diff=quorl' > .gitattributes
    git config merge.quorl.name "quorl-merge"
    git config merge.quorl.driver "quorl-merge %O %A %B"
    git config diff.quorl.command "quorl-diff --git"
    cp "$files/base.quorl" net.quorl && git add . && git commit -qm base
    git checkout -qb theirs && cp "$files/theirs.quorl" net.quorl && git commit -qam theirs
    git checkout -q - && cp "$files/ours.quorl" net.quorl && git commit -qam ours
    git merge -q --no-edit theirs >/dev/null || fail "git merge with the driver failed"
    same_network net.quorl merged.quorl
    git diff HEAD~1 HEAD >diff.txt || fail "git diff with the driver failed"
    grep -qF "added node Root.c $id_c" diff.txt || fail "git diff did not use quorl-diff: $(cat diff.txt)"
    ;;
*)
    fail "no case $case"
    ;;
esac
