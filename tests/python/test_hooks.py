# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""Owner hooks written in Python: refusals leave the model as it was, answers
reach the library, and an exception is a refusal raised again after the call."""

import pytest

import quorl
from conftest import FLOAT, RecordingNode, connections


@pytest.fixture
def owner(doc):
    """A recording node with inputs `in` and `second` and an output `out` that feeds B.in."""
    node = doc.add("A", inputs=["in", "second"], outputs=["out"], node_class=RecordingNode)
    other = doc.add("B", inputs=["in"])
    assert node.outputs["out"].addConnection(other.inputs["in"])
    node.asked.clear()
    return node


def state(node):
    """What the hooks below protect: port order, names, types, values and connections."""
    return [
        (port.name, port.dataType, port.defaultValue, connections(port))
        for port in list(node.inputs) + list(node.outputs)
    ]


def b_in(doc):
    return doc.top.nodes["B"].inputs["in"]


# hook, the edit that asks it, what the edit returns when allowed and when refused
EDITS = [
    ("onPortAddConnection", lambda n, doc: n.outputs["out"].addConnection(b_in(doc)), True, False),
    ("onPortRemoveConnection", lambda n, doc: n.outputs["out"].removeConnection(b_in(doc)), True, False),
    ("onPortSetDataType", lambda n, doc: n.inputs["in"].setDataType(quorl.PortDataType("int")), True, False),
    ("onPortListPortAdded", lambda n, doc: n.inputs.add(quorl.Port("extra", quorl.kPortInput)), True, False),
    ("onPortListPortRemoved", lambda n, doc: n.inputs.remove(n.inputs["in"]), True, False),
    ("onPortListPortMove", lambda n, doc: n.inputs.movePort(0, 1), True, False),
    ("onPortSetDefaultValue", lambda n, doc: setattr(n.inputs["in"], "defaultValue", "1"), None, None),
    ("onPortSetName", lambda n, doc: setattr(n.inputs["in"], "name", "renamed"), None, None),
]
IDS = [case[0] for case in EDITS]


@pytest.mark.parametrize("hook, edit, allowed, refused", EDITS, ids=IDS)
def test_a_refusing_hook_leaves_the_node_as_it_was(doc, owner, hook, edit, allowed, refused):
    owner.refuse.add(hook)
    before = state(owner)
    assert edit(owner, doc) == refused
    assert hook in [asked[0] for asked in owner.asked]
    assert state(owner) == before


@pytest.mark.parametrize("hook, edit, allowed, refused", EDITS, ids=IDS)
def test_an_allowing_hook_is_asked_and_the_edit_happens(doc, owner, hook, edit, allowed, refused):
    before = state(owner)
    assert edit(owner, doc) == allowed
    assert hook in [asked[0] for asked in owner.asked]
    assert state(owner) != before


def test_hook_answers_reach_the_library(doc):
    class Answering(quorl.Node):
        def onPortGetDefaultValue(self, port):
            return "from " + port.name if port.name != "plain" else None

        def onGetParentFullPathName(self):
            return "Elsewhere"

    node = doc.add("A", inputs=["in", "plain"], node_class=Answering)
    node.inputs["plain"].defaultValue = "stored"
    assert node.inputs["in"].defaultValue == "from in"
    assert node.inputs["plain"].defaultValue == "stored"
    assert node.inputs["in"].fullPathName == "Elsewhere.in"


def test_a_list_handed_to_a_hook_is_the_owners_own(doc):
    seen = []

    class Watching(quorl.Node):
        def onPortListPortAdded(self, list, port):
            seen.append((list is self.inputs, list.parent is self, len(list), port.name))
            return True

    doc.add("A", inputs=["in"], node_class=Watching)
    assert seen == [(True, True, 0, "in")]


def test_an_override_may_call_the_default_through_super(doc):
    class Counting(quorl.Node):
        calls = 0

        def onPortAddConnection(self, port, other):
            Counting.calls += 1
            return super().onPortAddConnection(port, other)

    node = doc.add("A", outputs=["out"], node_class=Counting)
    other = doc.add("B", inputs=["in"])
    assert node.outputs["out"].addConnection(other.inputs["in"])
    assert Counting.calls == 1


@pytest.mark.parametrize("refused_name, added, removed", [(None, True, True), ("N", False, None)])
def test_compound_hooks_decide_on_nodes(doc, refused_name, added, removed):
    node = quorl.Node(doc, "N")
    if refused_name:
        doc.top.refuse.add(refused_name)
    assert doc.top.nodes.add(node) is added
    if not added:
        doc.top.refuse.clear()
        doc.top.nodes.add(node)
        doc.top.refuse.add(refused_name)
    assert (doc.top.removeNode("N") is node) is bool(removed)
    assert (node in doc.top.nodes) is (not removed)


class Failing(Exception):
    pass


def raising(*args):
    raise Failing("hook failed")


# a hook that raises, the edit that asks it, and what must be as it was afterwards
RAISING = [
    ("onPortAddConnection", quorl.Node, lambda n, o: n.outputs[0].addConnection(o.inputs[0]), lambda n, o: not n.outputs[0].isConnected()),
    ("onPortSetName", quorl.Node, lambda n, o: setattr(n.outputs[0], "name", "x"), lambda n, o: n.outputs[0].name == "out"),
    ("onPortGetDefaultValue", quorl.Node, lambda n, o: n.outputs[0].defaultValue, lambda n, o: True),
    ("onGetParentFullPathName", quorl.Node, lambda n, o: repr(n.outputs[0]), lambda n, o: True),
    ("onNodeAdd", quorl.Compound, lambda c, o: c.nodes.add(o), lambda c, o: len(c.nodes) == 0),
]


@pytest.mark.parametrize("hook, base, edit, unchanged", RAISING, ids=[case[0] for case in RAISING])
def test_an_exception_in_a_hook_refuses_and_is_raised_after_the_call(doc, hook, base, edit, unchanged):
    cls = type("Raising", (base,), {hook: raising})
    if base is quorl.Compound:
        subject = cls(quorl.Node(doc, "G"))
    else:
        subject = doc.add("A", outputs=["out"], node_class=cls)
    other = doc.add("B", inputs=["in"])
    with pytest.raises(Failing, match="hook failed"):
        edit(subject, other)
    assert unchanged(subject, other)


def test_an_exception_reaches_through_a_command_and_nothing_is_left_half_done(doc):
    class RaisingOnce(quorl.Node):
        def onPortAddConnection(self, port, other):
            raise Failing("refused loudly")

    source = doc.add("A", outputs=["out"], node_class=RaisingOnce)
    earlier = doc.add("E", outputs=["out"])
    sink = doc.add("B", inputs=["in"])
    earlier.outputs[0].addConnection(sink.inputs[0])
    command = quorl.ConnectCommand()
    with pytest.raises(Failing):
        command.connect(doc, source.outputs[0], sink.inputs[0])
    assert connections(sink.inputs[0]) == ["Root.E.out"]
    assert not source.outputs[0].isConnected()


class Confused(quorl.Compound):
    """Answers what the library cannot take."""

    def onNodeAdd(self, node):
        return "yes" if node.name == "N" else True

    def createNewCompound(self, name):
        return quorl.Node(None, name)

    def onPortGetDefaultValue(self, port):
        return 5


class ConfusedDocument(quorl.Container):
    def __init__(self):
        super().__init__()
        self.root = quorl.Node(self, "Root")
        self.top = Confused(self.root)

    def getRootNode(self):
        return self.root

    def getRuntime(self):
        return "float"


def create_port(doc):
    command = quorl.ModifyCompoundPortCommand()
    assert command.setParentCompound(doc, "Root")
    return command.createPort(quorl.kPortInput, "p", "float")


def collapse(doc):
    doc.top.nodes.add(quorl.Node(doc, "M"))
    command = quorl.CreateCompoundCommand()
    command.setParentCompound(doc, "Root")
    command.addNodeToMove("M")
    return command.doit()


# the hook answering wrongly, the call that asks it, the message
WRONG_ANSWERS = [
    ("onNodeAdd", lambda doc: doc.top.nodes.add(quorl.Node(doc, "N")), "answered str, expected a bool"),
    ("createNewCompound", collapse, "answered Node, expected a Compound or None"),
    ("onPortGetDefaultValue", lambda doc: doc.top.innerInputs.addPort("in").defaultValue,
     "answered int, expected a str or None"),
    ("getRuntime", create_port, "answered str, expected a Runtime or None"),
]


@pytest.mark.parametrize("hook, call, message", WRONG_ANSWERS, ids=[case[0] for case in WRONG_ANSWERS])
def test_a_hook_answering_the_wrong_type_is_a_type_error_that_names_it(hook, call, message):
    doc = ConfusedDocument()
    with pytest.raises(TypeError, match=r"^Confused\w*\." + hook + " " + message):
        call(doc)
    # refused: nothing joined
    assert "N" not in doc.top.nodes and [node.name for node in doc.top.nodes] in ([], ["M"])


def test_each_exception_reaches_the_call_on_its_own_thread(doc):
    """Hooks on two threads overlap when they wait without the interpreter lock:
    the first thread's hook raises while the second's call is still open, and
    each call raises its own hook's exception."""
    import threading

    first_waiting = threading.Event()
    second_waiting = threading.Event()
    first_done = threading.Event()

    class Waiting(quorl.Node):
        def onPortSetName(self, port, name):
            if name == "first":
                first_waiting.set()
                second_waiting.wait(10)
            else:
                second_waiting.set()
                first_done.wait(10)
            raise Failing(name)

    node = doc.add("A", outputs=["out"], node_class=Waiting)
    raised = {}

    def rename(name):
        try:
            node.outputs[0].name = name
        except Failing as error:
            raised[name] = str(error)
        finally:
            if name == "first":
                first_done.set()

    first = threading.Thread(target=rename, args=("first",))
    first.start()
    assert first_waiting.wait(10)
    rename("second")
    first.join(10)
    assert raised == {"first": "first", "second": "second"}
    assert node.outputs[0].name == "out"
