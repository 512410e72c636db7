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
