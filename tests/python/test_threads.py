# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""One thread at a time inside the library: a call from a second thread waits
until the first thread's call, hooks and all, has returned."""

import threading
import time

import quorl


class SlowCompound(quorl.Compound):
    """Its onNodeAdd hook lets the interpreter run other threads for a while."""

    def __init__(self, owner):
        super().__init__(owner)
        self.inHook = threading.Event()
        self.log = []

    def onNodeAdd(self, node):
        self.log.append("hook of " + node.name)
        if node.name == "first":
            self.inHook.set()
            time.sleep(0.3)           # releases the interpreter lock
            len(self.nodes)           # the hook's own calls go straight in
            self.log.append("hook of first ends")
        return True


def test_a_second_thread_waits_until_the_first_call_returns():
    top = SlowCompound(quorl.Node(None, "Root"))

    def add_first():
        top.nodes.add(quorl.Node(None, "first"))
        top.log.append("first added")

    first = threading.Thread(target=add_first)
    first.start()
    assert top.inHook.wait(5)
    top.nodes.add(quorl.Node(None, "second"))  # must wait for the first add
    top.log.append("second added")
    first.join()

    assert top.log == ["hook of first", "hook of first ends", "first added", "hook of second", "second added"]
    assert [node.name for node in top.nodes] == ["first", "second"]


def test_a_property_read_waits_too():
    top = SlowCompound(quorl.Node(None, "Root"))
    first = threading.Thread(target=lambda: top.nodes.add(quorl.Node(None, "first")))
    first.start()
    assert top.inHook.wait(5)
    count = len(top.nodes)  # read only once the add has finished
    first.join()
    assert count == 1
