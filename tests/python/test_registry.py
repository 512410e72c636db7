# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""A plug-in registered from Python, its runtimes, node libraries and data types."""

import pytest

import quorl


@pytest.fixture
def plugin():
    """Registers the plug-in Shading with a runtime of the same name; terminates after the test."""
    calls = []
    runtime = quorl.Runtime()

    def register(registrar, info):
        info.name = "Shading"
        library = quorl.NodeLibrary("Shading")
        math = quorl.NodeLibrary("Math")
        for name in ["Multiply", "Add"]:
            math.addNode(name)
        math.sort()
        library.addSubLibrary(math)
        runtime.name = "Shading"
        runtime.nodeLibrary = library
        runtime.createPortDataType("float")
        runtime.createPortDataType("color")
        assert registrar.registerRuntime(info, runtime)
        calls.append(("register", info.name))

    def unregister(info):
        calls.append(("unregister", info.name))

    quorl.selfRegisterPlugin(register, unregister)
    yield calls
    quorl.Host().terminate()


def test_a_plugin_registered_from_python_is_found_by_the_host(plugin):
    assert plugin == [("register", "Shading")]
    host = quorl.Host()
    runtime = host.getRuntimeByName("Shading")
    assert runtime is not None and runtime in host.runtimes
    assert [t.name for t in runtime.portDataTypes] == ["float", "color"]
    assert runtime.createPortDataType("float") is runtime.getPortDataType("float")
    assert runtime.getPortDataType(2) is None and runtime.getPortDataType("double") is None
    math = runtime.findLibrary("Math")
    assert [d.name for d in math.nodes] == ["Add", "Multiply"]
    assert runtime.findLibrary("Nowhere") is None


def test_terminate_calls_the_unregistration_functions_in_order(plugin):
    later = []
    quorl.selfRegisterPlugin(lambda registrar, info: setattr(info, "name", "Second"),
                             lambda info: later.append(info.name))
    quorl.selfRegisterPlugin(lambda registrar, info: None)  # no unregistration function
    quorl.Host().terminate()
    assert plugin[-1] == ("unregister", "Shading") and later == ["Second"]
    plugin.clear()
    quorl.Host().terminate()
    assert plugin == [] and later == ["Second"]


def test_a_plugin_record_kept_after_the_call_stays_safe():
    kept = []
    quorl.selfRegisterPlugin(lambda registrar, info: (setattr(info, "name", "Kept"), kept.append(info)))
    assert kept[0].name == "Kept"
    kept[0].name = "Changed later"
    assert kept[0].name == "Changed later"
    quorl.Host().terminate()


def test_an_exception_in_a_registration_function_is_raised_after_registering():
    def register(registrar, info):
        raise ValueError("plug-in failed")

    unregistered = []
    with pytest.raises(ValueError, match="plug-in failed"):
        quorl.selfRegisterPlugin(register, lambda info: unregistered.append(True))
    quorl.Host().terminate()
    assert unregistered == [True]


def test_node_libraries_refuse_cycles_and_ignore_none():
    top = quorl.NodeLibrary("Top")
    below = quorl.NodeLibrary("Below")
    top.addSubLibrary(below)
    below.addSubLibrary(top)
    top.addSubLibrary(top)
    top.addSubLibrary(None)
    top.addNode(quorl.NodeDefinition("Kind"))
    top.addNode(None)
    assert [lib.name for lib in top.subLibraries] == ["Below"] and below.subLibraries == []
    assert [d.name for d in top.nodes] == ["Kind"]
    assert top.findLibrary("Below") is below


def test_the_version_of_the_library_and_of_its_headers():
    assert quorl.__version__ == quorl.getVersionString() == quorl.QUORL_VERSION_STRING
    parts = tuple(int(part) for part in quorl.__version__.split("."))
    assert parts == (quorl.QUORL_VERSION_MAJOR, quorl.QUORL_VERSION_MINOR, quorl.QUORL_VERSION_PATCH)
