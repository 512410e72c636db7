# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Runs one row of the undo table: the fixture script, then the row's edits one
# by one, then as many undos, then as many redos, printing the document (dump,
# tree and dot) before the first edit and after every step. Every edit must
# change the document; every undo must give back exactly what was printed
# before the edit it takes back, and every redo what was printed after it.
# Run with cmake -P and SHELL, WORK_DIR, FIXTURE, CASES (the table) and CASE.

include(${CMAKE_CURRENT_LIST_DIR}/ShellRun.cmake)

quorl_read_case_row(steps)
string(REPLACE " then " ";" steps "${steps}")
# Steps written !COMMAND prepare the case (a save, say) and are no edits.
set(setup "")
set(edits "")
foreach(step IN LISTS steps)
    if(step MATCHES "^!(.*)")
        string(APPEND setup "${CMAKE_MATCH_1}\n")
    else()
        list(APPEND edits "${step}")
    endif()
endforeach()
list(LENGTH edits edit_count)

set(show "echo ==state\ndump\ntree\ndot\necho ==end\n")
file(READ ${FIXTURE} script)
string(APPEND script "${setup}${show}")
foreach(edit IN LISTS edits)
    string(APPEND script "${edit}\n${show}")
endforeach()
foreach(edit IN LISTS edits)
    string(APPEND script "undo\n${show}")
endforeach()
foreach(edit IN LISTS edits)
    string(APPEND script "redo\n${show}")
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/case.quorl "${script}")
quorl_run_shell(out err status case.quorl)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "the run failed (status ${status}):\n${err}")
endif()

# The printed states in order; semicolons (DOT has many) would split CMake lists.
string(REPLACE ";" "<semicolon>" out "${out}")
string(REPLACE "==state\n" ";" chunks "${out}")
list(POP_FRONT chunks) # what the fixture printed
set(states "")
foreach(chunk IN LISTS chunks)
    string(FIND "${chunk}" "==end\n" end)
    string(SUBSTRING "${chunk}" 0 ${end} state)
    list(APPEND states "${state}")
endforeach()

# states: 0 before, 1..n after each edit, n+1..2n after each undo, 2n+1..3n after each redo.
foreach(step RANGE 1 ${edit_count})
    math(EXPR previous "${step} - 1")
    list(GET states ${previous} before)
    list(GET states ${step} after)
    list(GET edits ${previous} edit)
    if(before STREQUAL after)
        message(FATAL_ERROR "${edit} changed nothing that dump, tree or dot show")
    endif()
    math(EXPR undone "2 * ${edit_count} - ${step} + 1")
    math(EXPR redone "2 * ${edit_count} + ${step}")
    list(GET states ${undone} after_undo)
    list(GET states ${redone} after_redo)
    string(REPLACE "<semicolon>" ";" before "${before}")
    string(REPLACE "<semicolon>" ";" after "${after}")
    string(REPLACE "<semicolon>" ";" after_undo "${after_undo}")
    string(REPLACE "<semicolon>" ";" after_redo "${after_redo}")
    quorl_expect_text("the document after undoing ${edit}" "${before}" "${after_undo}")
    quorl_expect_text("the document after redoing ${edit}" "${after}" "${after_redo}")
endforeach()
