# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# With QUORL_CHECK_DEPENDENCIES (the presets turn it on), configuring first
# checks the Debian packages that the chosen parts of the build need, through
# the script that continuous integration uses too: run as root it installs what
# is missing, otherwise configuring stops with the apt-get line to run.
option(QUORL_CHECK_DEPENDENCIES "Check, and as root install, the Debian packages this build needs" OFF)

function(quorl_check_dependencies)
    set(parts)
    if(QUORL_BUILD_TESTS)
        list(APPEND parts tests)
        # The Python package is built when it can be; the tests want it built.
        if(NOT DEFINED QUORL_BUILD_PYTHON OR QUORL_BUILD_PYTHON)
            list(APPEND parts python)
        endif()
    endif()
    if(QUORL_BUILD_FORMAT)
        list(APPEND parts format)
    endif()
    if(QUORL_BUILD_BENCHMARKS)
        list(APPEND parts benchmarks)
    endif()
    if(QUORL_BUILD_DOCS)
        list(APPEND parts docs)
    endif()
    if(QUORL_BUILD_EXAMPLES)
        list(APPEND parts examples)
    endif()
    if(NOT parts)
        return()
    endif()
    execute_process(
        COMMAND bash ${PROJECT_SOURCE_DIR}/.ci/dependencies.sh ${parts}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Debian packages are missing (see above)")
    endif()
endfunction()

if(QUORL_CHECK_DEPENDENCIES)
    quorl_check_dependencies()
endif()
