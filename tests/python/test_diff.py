# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""Diff and three-way merge by node id, from Python."""

import pytest

import quorl

pytestmark = pytest.mark.skipif(not hasattr(quorl, "NetworkDiff"), reason="built without the file format")


def network():
    """Root holding a(out) -> b(in)."""
    root = quorl.Node(None, "Root")
    top = quorl.Compound(root)
    for name in ("a", "b"):
        top.nodes.add(quorl.Node(None, name))
    kind = quorl.PortDataType("float")
    top.nodes["a"].outputs.addPort("out", kind)
    top.nodes["b"].inputs.addPort("in", kind)
    assert top.nodes["a"].outputs[0].addConnection(top.nodes["b"].inputs[0])
    return root


def copy(root):
    """A copy with the same node ids: the merge of a network with itself."""
    status, merge = quorl.NetworkMerge.merge(root, root, root)
    assert status and merge.isClean()
    return merge.root


def test_diff_lists_changes_by_id():
    base = network()
    edited = copy(base)
    a = edited.compound.nodes["a"]
    a.name = "source"
    status, diff = quorl.NetworkDiff.compare(base, edited)
    assert status and len(diff) == 1 and not diff.isEmpty()
    change = diff[0]
    assert change.kind == quorl.NetworkChange.EKind.kNodeRenamed
    assert (change.nodeId, change.path, change.newPath) == (a.id, "Root.a", "Root.source")
    assert change.oldValue is None
    assert diff.describe() == f"renamed node Root.a -> Root.source [{a.id}]\n"
    assert [c.kind for c in diff] == [quorl.NetworkChange.EKind.kNodeRenamed]
    with pytest.raises(IndexError):
        diff[1]


def test_merge_takes_both_sides_and_lists_conflicts():
    base = network()
    ours, theirs = copy(base), copy(base)
    ours.compound.nodes["a"].name = "x"
    theirs.compound.nodes["b"].inputs[0].defaultValue = "1"
    status, merge = quorl.NetworkMerge.merge(base, ours, theirs, flags=quorl.NetworkMerge.kRefuseLoops)
    assert status and merge.isClean()
    nodes = merge.root.compound.nodes
    assert nodes["x"] and nodes["b"].inputs[0].defaultValue == "1"

    theirs.compound.nodes["a"].name = "y"
    status, merge = quorl.NetworkMerge.merge(base, ours, theirs)
    assert status and not merge.isClean()
    [conflict] = merge.conflicts
    assert conflict.kind == quorl.NetworkConflict.EKind.kBothChanged
    assert (conflict.ours, conflict.theirs, conflict.path) == ("x", "y", "Root.x")
    assert merge.describeConflicts().startswith("conflict: name of node Root.x [")


def test_refusals_are_results():
    base = network()
    status, diff = quorl.NetworkDiff.compare(base, None)
    assert not status and diff is None
    status, merge = quorl.NetworkMerge.merge(base, None, base)
    assert not status and merge is None
