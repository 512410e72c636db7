# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Renders the demo's DOT file as a picture when Graphviz dot is installed, and
# otherwise says how to do it. Run by the demo target with -DDOT_FILE and
# -DPNG_FILE; dot is looked for on every run, so installing it needs no
# new configuration.
find_program(DOT_EXECUTABLE dot)
if(DOT_EXECUTABLE)
    execute_process(COMMAND ${DOT_EXECUTABLE} -Tpng ${DOT_FILE} -o ${PNG_FILE} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dot could not render ${DOT_FILE}")
    endif()
    message(STATUS "Rendered the demo network: ${PNG_FILE}")
else()
    message(STATUS "Graphviz dot is not installed, so no picture was rendered. "
                   "Install Graphviz and run: dot -Tpng ${DOT_FILE} -o ${PNG_FILE}")
endif()
