# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Finds a Python interpreter with its development files and pybind11 for the
# Python bindings, and decides QUORL_BUILD_PYTHON: on by default for a
# top-level build when both are found, required when asked for explicitly.

# pybind11 installed as a system package belongs to the interpreter of the
# same prefix (/usr/include/pybind11 goes with /usr/bin/python3); an
# interpreter that comes first on PATH, such as one from a version manager,
# may lack the modules the tests need. Python_EXECUTABLE overrides the choice.
function(quorl_prefer_pybind11_interpreter)
    if(DEFINED Python_EXECUTABLE)
        return()
    endif()
    find_path(QUORL_PYBIND11_INCLUDE_DIR pybind11/pybind11.h)
    if(NOT QUORL_PYBIND11_INCLUDE_DIR)
        return()
    endif()
    get_filename_component(prefix ${QUORL_PYBIND11_INCLUDE_DIR} DIRECTORY)
    foreach(candidate ${prefix}/bin/python3 ${prefix}/bin/python)
        if(EXISTS ${candidate})
            set(Python_EXECUTABLE ${candidate} CACHE FILEPATH "Python interpreter for the bindings")
            return()
        endif()
    endforeach()
endfunction()

set(QUORL_PYTHON_WANTED ${PROJECT_IS_TOP_LEVEL})
if(DEFINED QUORL_BUILD_PYTHON)
    set(QUORL_PYTHON_WANTED ${QUORL_BUILD_PYTHON})
endif()

set(QUORL_PYTHON_FOUND OFF)
if(QUORL_PYTHON_WANTED)
    quorl_prefer_pybind11_interpreter()
    find_package(Python 3.7 COMPONENTS Interpreter Development.Module QUIET)
    if(Python_FOUND)
        find_package(pybind11 2.6 CONFIG QUIET)
    endif()
    if(Python_FOUND AND pybind11_FOUND)
        set(QUORL_PYTHON_FOUND ON)
        message(STATUS "Python bindings: Python ${Python_VERSION} (${Python_EXECUTABLE}), pybind11 ${pybind11_VERSION}")
    elseif(NOT Python_FOUND)
        set(QUORL_PYTHON_MISSING "a Python 3 interpreter with its development files")
    else()
        set(QUORL_PYTHON_MISSING "pybind11 for Python ${Python_VERSION} (${Python_EXECUTABLE})")
    endif()
endif()

option(QUORL_BUILD_PYTHON "Build the Python module quorl (needs Python 3 and pybind11)" ${QUORL_PYTHON_FOUND})

if(QUORL_BUILD_PYTHON AND NOT QUORL_PYTHON_FOUND)
    message(FATAL_ERROR "QUORL_BUILD_PYTHON is on, but ${QUORL_PYTHON_MISSING} was not found "
                        "(Debian: pybind11-dev python3-dev); set Python_EXECUTABLE to choose the interpreter")
elseif(NOT QUORL_BUILD_PYTHON AND QUORL_PYTHON_WANTED)
    message(STATUS "Python bindings: off, ${QUORL_PYTHON_MISSING} not found (Debian: pybind11-dev python3-dev)")
endif()

if(QUORL_BUILD_PYTHON)
    # Under the install prefix, in the layout the interpreter uses for a prefix
    # of its own (lib/python3.X/site-packages on POSIX systems).
    execute_process(
        COMMAND ${Python_EXECUTABLE} -c
            "import os, sysconfig; scheme = 'nt' if os.name == 'nt' else 'posix_prefix'; print(os.path.relpath(sysconfig.get_path('platlib', scheme, vars={'base': '/', 'platbase': '/'}), '/'))"
        OUTPUT_VARIABLE QUORL_PYTHON_SITE_DIR
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(QUORL_PYTHON_INSTALL_DIR ${QUORL_PYTHON_SITE_DIR} CACHE STRING
        "Where the Python package quorl is installed, relative to the prefix")
endif()
