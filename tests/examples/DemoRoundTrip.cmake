# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Runs the demo and checks that the dump it prints after saving the network
# and loading it back is the dump it printed before. Run with cmake -P and
# SHELL (the quorl-shell executable) and WORK_DIR (emptied first).

include(${CMAKE_CURRENT_LIST_DIR}/ShellRun.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
quorl_run_shell(out err status --demo)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the demo failed with status ${status}: ${err}")
endif()

# The first dump runs from its heading to the next one; the second follows
# the line that says the network was loaded.
string(FIND "${out}" "== The library's dump\n" first)
string(FIND "${out}" "\n== Graphviz" first_end)
string(FIND "${out}" "loaded the network of demo-network.json\n" second)
if(first EQUAL -1 OR first_end EQUAL -1 OR second EQUAL -1)
    message(FATAL_ERROR "the demo's output lacks a dump before or after loading:\n${out}")
endif()
math(EXPR first "${first} + 22")
math(EXPR first_length "${first_end} - ${first}")
math(EXPR second "${second} + 40")
string(SUBSTRING "${out}" ${first} ${first_length} before)
string(SUBSTRING "${out}" ${second} -1 after)
quorl_expect_text("dump after loading" "${before}" "${after}")
