# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""Shared fixtures: a small document with a root compound, and owners that
record what they were asked and refuse on request."""

import gc

import pytest

import quorl


class RecordingNode(quorl.Node):
    """A node that records every owner hook it is asked and refuses the ones named in `refuse`."""

    def __init__(self, container=None, name=None):
        super().__init__(container, name)
        self.asked = []
        self.refuse = set()

    def _answer(self, hook, *args):
        self.asked.append((hook,) + args)
        return hook not in self.refuse

    def onPortAddConnection(self, port, other):
        return self._answer("onPortAddConnection", port.name, other.name)

    def onPortRemoveConnection(self, port, other):
        return self._answer("onPortRemoveConnection", port.name, other.name)

    def onPortSetDataType(self, port, type):
        return self._answer("onPortSetDataType", port.name)

    def onPortListPortAdded(self, list, port):
        return self._answer("onPortListPortAdded", port.name)

    def onPortListPortRemoved(self, list, port):
        return self._answer("onPortListPortRemoved", port.name)

    def onPortListPortMove(self, list, from_, to):
        return self._answer("onPortListPortMove", from_, to)

    def onPortSetDefaultValue(self, port, value):
        return self._answer("onPortSetDefaultValue", port.name, value)

    def onPortSetName(self, port, name):
        return self._answer("onPortSetName", port.name, name)


class HostCompound(quorl.Compound):
    """A compound that can make compound nodes for collapsing, and refuses nodes named in `refuse`."""

    def __init__(self, owner, name=None):
        super().__init__(owner, name)
        self.refuse = set()

    def onNodeAdd(self, node):
        return node.name not in self.refuse

    def onNodeRemove(self, node):
        return node.name not in self.refuse

    def createNewCompound(self, name):
        owner = quorl.Node(self.owner.container, name)
        compound = HostCompound(owner)
        return compound if self.nodes.add(owner) else None


class Document(quorl.Container):
    """A document whose root node Root holds a HostCompound."""

    def __init__(self, runtime=None):
        super().__init__()
        self.root = quorl.Node(self, "Root")
        self.top = HostCompound(self.root)
        self.runtime = runtime

    def getRootNode(self):
        return self.root

    def getRuntime(self):
        return self.runtime

    def add(self, name, inputs=(), outputs=(), node_class=quorl.Node, compound=None):
        """Adds a node with float ports to `compound` (default: the top one)."""
        node = node_class(self, name)
        for port in inputs:
            node.inputs.addPort(port, FLOAT)
        for port in outputs:
            node.outputs.addPort(port, FLOAT)
        assert (compound or self.top).nodes.add(node)
        return node


FLOAT = quorl.PortDataType("float")


@pytest.fixture
def doc():
    return Document()


@pytest.fixture
def collect():
    """Runs the garbage collector until nothing more goes."""

    def run():
        while gc.collect():
            pass

    return run


def connections(port):
    """The full paths of a port's peers."""
    return [peer.fullPathName for peer in port.connectedTo]
