# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Warning flags shared by every target of the project.
function(quorl_set_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
        if(QUORL_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE /WX)
        endif()
        return()
    endif()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(QUORL_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
