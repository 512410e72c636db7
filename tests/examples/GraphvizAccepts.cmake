# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Writes a network's DOT with quorl-shell and has a Graphviz program lay it
# out: the program must accept the file without a warning. `dot` warns, for
# one, about an edge to a record field that does not exist; `neato -n` draws
# the nodes at their "ui:position" and warns about any node it finds none for.
# With EXPECTED_CLUSTERS and EXPECTED_EDGES, the layout must also hold that
# many clusters and edges and draw every cluster. Skipped when the program is
# not installed. Run with cmake -P and SHELL, WORK_DIR, SCRIPT (a script that
# writes network.dot), LAYOUT (the program: dot or neato) and LAYOUT_FLAGS (a
# list, may be empty).

include(${CMAKE_CURRENT_LIST_DIR}/ShellRun.cmake)

find_program(LAYOUT_EXECUTABLE ${LAYOUT})
if(NOT LAYOUT_EXECUTABLE)
    message("Graphviz ${LAYOUT} is not installed: skipping the Graphviz test")
    return()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
quorl_run_shell(out err status ${SCRIPT})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "quorl-shell failed with status ${status}:\n${err}")
endif()
execute_process(COMMAND ${LAYOUT_EXECUTABLE} ${LAYOUT_FLAGS} -Tdot ${WORK_DIR}/network.dot
    OUTPUT_VARIABLE laid_out
    ERROR_VARIABLE layout_err
    RESULT_VARIABLE layout_status)
if(NOT layout_status EQUAL 0 OR NOT layout_err STREQUAL "")
    string(JOIN " " command ${LAYOUT} ${LAYOUT_FLAGS})
    message(FATAL_ERROR "${command} did not accept network.dot (status ${layout_status}):\n${layout_err}")
endif()
if(NOT DEFINED EXPECTED_CLUSTERS)
    return()
endif()
# Every compound became a cluster and every connection an edge. The graph and
# every cluster that the program drew have a bounding box; one it left out has
# none.
string(REGEX MATCHALL "subgraph \"?cluster_" clusters "${laid_out}")
string(REGEX MATCHALL " -> " edges "${laid_out}")
string(REGEX MATCHALL "bb=" boxes "${laid_out}")
list(LENGTH clusters cluster_count)
list(LENGTH edges edge_count)
list(LENGTH boxes box_count)
math(EXPR drawn_count "${box_count} - 1")
if(NOT cluster_count EQUAL EXPECTED_CLUSTERS OR NOT edge_count EQUAL EXPECTED_EDGES)
    message(FATAL_ERROR "${LAYOUT} read ${cluster_count} clusters and ${edge_count} edges, "
                        "expected ${EXPECTED_CLUSTERS} and ${EXPECTED_EDGES}")
endif()
if(NOT drawn_count EQUAL cluster_count)
    message(FATAL_ERROR "${LAYOUT} drew ${drawn_count} of the ${cluster_count} clusters")
endif()
