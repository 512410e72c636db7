# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Helpers of the shell tests' scripts.

# Runs ${SHELL} with the given arguments (execute_process options such as
# INPUT_FILE may follow them) in ${WORK_DIR}, and stores what it wrote to
# standard output and standard error and its exit status.
function(quorl_run_shell out_var err_var status_var)
    execute_process(COMMAND ${SHELL} ${ARGN}
        WORKING_DIRECTORY ${WORK_DIR}
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        RESULT_VARIABLE status)
    set(${out_var} "${out}" PARENT_SCOPE)
    set(${err_var} "${err}" PARENT_SCOPE)
    set(${status_var} "${status}" PARENT_SCOPE)
endfunction()

# Stores in `out_var` the text after "CASE | " of the row of the table CASES
# named CASE; fails unless there is exactly one.
function(quorl_read_case_row out_var)
    file(STRINGS ${CASES} rows REGEX "^${CASE} +\\| ")
    list(LENGTH rows count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${CASES} has ${count} rows named ${CASE}")
    endif()
    string(FIND "${rows}" " | " separator)
    math(EXPR separator "${separator} + 3")
    string(SUBSTRING "${rows}" ${separator} -1 row)
    set(${out_var} "${row}" PARENT_SCOPE)
endfunction()

# Fails with a diff when `actual` is not `expected`.
function(quorl_expect_text what expected actual)
    if(expected STREQUAL actual)
        return()
    endif()
    string(MAKE_C_IDENTIFIER "${what}" stem)
    file(WRITE ${WORK_DIR}/${stem}.expected "${expected}")
    file(WRITE ${WORK_DIR}/${stem}.actual "${actual}")
    execute_process(COMMAND diff -u ${WORK_DIR}/${stem}.expected ${WORK_DIR}/${stem}.actual)
    message(FATAL_ERROR "${what} differs from what was expected (diff above)")
endfunction()
