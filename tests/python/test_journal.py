# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""The edit journal from Python: steps as with blocks, undo and redo of the very
same objects, labels and the changed callback."""

import pytest

import quorl
from conftest import RecordingNode, connections


@pytest.fixture
def wired(doc):
    doc.add("A", outputs=["out"])
    doc.add("B", inputs=["in"], node_class=RecordingNode)
    return doc


def test_a_with_block_is_one_step_that_undo_takes_back(wired):
    journal = quorl.EditJournal(wired.root)
    a, b = wired.top.nodes["A"], wired.top.nodes["B"]
    with journal.step("Connect and rename"):
        assert b.inputs["in"].addConnection(a.outputs["out"])
        a.name = "Source"
    assert journal.undoLabels == ["Connect and rename"]
    assert journal.undo()
    assert a.name == "A" and connections(b.inputs["in"]) == []
    assert journal.redoLabel == "Connect and rename"
    assert journal.redo()
    assert connections(b.inputs["in"]) == ["Root.Source.out"]


def test_undo_brings_back_the_same_objects_and_asks_no_hook(wired):
    journal = quorl.EditJournal(wired.root)
    b = wired.top.nodes["B"]
    port = b.inputs["in"]
    assert wired.top.nodes.remove(b)
    b.asked.clear()
    assert journal.undo()
    assert wired.top.nodes["B"] is b
    assert b.inputs["in"] is port
    assert b.asked == []


def test_a_block_that_raises_still_ends_its_step(wired):
    journal = quorl.EditJournal(wired.root)
    with pytest.raises(RuntimeError):
        with journal.step("Half"):
            wired.top.nodes["A"].name = "X"
            raise RuntimeError("stop")
    assert journal.undoLabel == "Half"
    assert journal.undo()
    assert wired.top.nodes["A"] is not None


def test_merged_steps_and_the_changed_callback(wired):
    journal = quorl.EditJournal(wired.root)
    heard = []
    journal.setChangedCallback(lambda: heard.append(journal.undoLabel))
    a = wired.top.nodes["A"]
    for name in ("X", "Y", "Z"):
        with journal.step("Drag", "drag A"):
            a.name = name
    assert journal.undoLabels == ["Drag"]
    assert heard == ["Drag", "Drag", "Drag"]
    journal.undo()
    assert a.name == "A"
    journal.setChangedCallback(None)
    journal.clear()
    assert not journal.canUndo() and not journal.canRedo()
    assert len(heard) == 4


def test_an_edit_group_is_one_step_and_a_raising_block_takes_it_back(wired):
    journal = quorl.EditJournal(wired.root)
    a, b = wired.top.nodes["A"], wired.top.nodes["B"]
    with quorl.EditGroup(b, "Connect and rename"):
        assert b.inputs["in"].addConnection(a.outputs["out"])
        a.name = "Source"
    assert journal.undoLabels == ["Connect and rename"]
    with pytest.raises(RuntimeError):
        with quorl.EditGroup(b, "Half"):
            b.inputs["in"].removeAllConnections()
            b.asked.clear()
            raise RuntimeError("stop")
    assert connections(b.inputs["in"]) == ["Root.Source.out"]
    assert b.asked == [], "the take-back asks nobody"
    assert journal.undoLabels == ["Connect and rename"]


def test_an_edit_group_cancels_without_a_journal(wired):
    a, b = wired.top.nodes["A"], wired.top.nodes["B"]
    with quorl.EditGroup(wired.root, "Connect") as group:
        assert b.inputs["in"].addConnection(a.outputs["out"])
        assert group.cancel()
        assert not group.cancel()
    assert connections(b.inputs["in"]) == []
