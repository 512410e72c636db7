# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Imports the package quorl installed under PREFIX/SITE_DIR with PYTHON, with
# nothing of the build tree on the path, and builds a connection with it.
set(ENV{PYTHONPATH} ${PREFIX}/${SITE_DIR})
execute_process(
    COMMAND ${PYTHON} -c [=[
import quorl, sys
root = quorl.Node(None, "Root")
top = quorl.Compound(root)
a = quorl.Node(None, "A"); top.nodes.add(a)
b = quorl.Node(None, "B"); top.nodes.add(b)
assert a.outputs.addPort("out").addConnection(b.inputs.addPort("in"))
assert quorl.__file__.startswith(sys.argv[1]), quorl.__file__
print("imported", quorl.__file__)
]=] ${PREFIX}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed package quorl does not import")
endif()
