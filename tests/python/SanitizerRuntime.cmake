# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Sets `out` to what an interpreter built without sanitizers must preload to
# load a module built with AddressSanitizer: the compiler's shared runtime,
# and the C++ runtime, whose exception entry the sanitizer intercepts and must
# find at start-up. Empty when the compiler has no shared runtime.
function(quorl_find_asan_preload out)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(runtime libasan.so)
    elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        set(runtime libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so)
    else()
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    set(preload "")
    foreach(name ${runtime} libstdc++.so)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        # A compiler that lacks the file prints its bare name back.
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            set(${out} "" PARENT_SCOPE)
            return()
        endif()
        get_filename_component(path ${path} REALPATH)
        list(APPEND preload ${path})
    endforeach()
    list(JOIN preload ":" preload)
    set(${out} "${preload}" PARENT_SCOPE)
endfunction()
