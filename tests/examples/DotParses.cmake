# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Writes a document's DOT with quorl-shell and has Graphviz dot lay it out:
# dot must accept it without a warning (it warns, for one, about an edge to a
# record field that does not exist) and draw every cluster. Skipped when dot is
# not installed. Run with cmake -P and SHELL, WORK_DIR and SCRIPT (a script
# that writes network.dot).

include(${CMAKE_CURRENT_LIST_DIR}/ShellRun.cmake)

find_program(DOT_EXECUTABLE dot)
if(NOT DOT_EXECUTABLE)
    message("Graphviz dot is not installed: skipping the DOT test")
    return()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
quorl_run_shell(out err status ${SCRIPT})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "quorl-shell failed with status ${status}:\n${err}")
endif()
execute_process(COMMAND ${DOT_EXECUTABLE} -Tdot ${WORK_DIR}/network.dot
    OUTPUT_VARIABLE laid_out
    ERROR_VARIABLE dot_err
    RESULT_VARIABLE dot_status)
if(NOT dot_status EQUAL 0 OR NOT dot_err STREQUAL "")
    message(FATAL_ERROR "dot did not accept network.dot (status ${dot_status}):\n${dot_err}")
endif()
# Every compound became a cluster and every connection an edge. The graph and
# every cluster that dot drew have a bounding box; one it left out has none.
string(REGEX MATCHALL "subgraph \"?cluster_" clusters "${laid_out}")
string(REGEX MATCHALL " -> " edges "${laid_out}")
string(REGEX MATCHALL "bb=" boxes "${laid_out}")
list(LENGTH clusters cluster_count)
list(LENGTH edges edge_count)
list(LENGTH boxes box_count)
math(EXPR drawn_count "${box_count} - 1")
if(NOT cluster_count EQUAL EXPECTED_CLUSTERS OR NOT edge_count EQUAL EXPECTED_EDGES)
    message(FATAL_ERROR "dot read ${cluster_count} clusters and ${edge_count} edges, "
                        "expected ${EXPECTED_CLUSTERS} and ${EXPECTED_EDGES}")
endif()
if(NOT drawn_count EQUAL cluster_count)
    message(FATAL_ERROR "dot drew ${drawn_count} of the ${cluster_count} clusters")
endif()
