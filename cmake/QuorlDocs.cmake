# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# The `docs` target: the HTML API reference of every public header, built by
# Doxygen with warnings as errors, so that an undocumented public declaration
# fails the build. The output is ${PROJECT_BINARY_DIR}/api/html/index.html.
find_program(QUORL_DOXYGEN doxygen)
if(NOT QUORL_DOXYGEN)
    message(FATAL_ERROR "QUORL_BUILD_DOCS needs Doxygen (Debian: apt-get install doxygen)")
endif()

# Public headers live in the source tree and, for the ones made at configure
# time, in the build tree; both are read whole, so new headers need no change here.
set(QUORL_DOCS_HEADER_DIRS ${PROJECT_SOURCE_DIR}/include ${QUORL_GENERATED_INCLUDE_DIR})
set(QUORL_DOCS_OUTPUT_DIR ${PROJECT_BINARY_DIR}/api)
set(QUORL_DOCS_WARNINGS_FILE ${QUORL_DOCS_OUTPUT_DIR}/warnings.txt)
set(QUORL_DOCS_STRIP_FROM_PATH "${PROJECT_SOURCE_DIR}/include ${QUORL_GENERATED_INCLUDE_DIR} ${PROJECT_SOURCE_DIR}")
# The guides and the README are pages of the reference too.
file(GLOB QUORL_DOCS_GUIDES ${PROJECT_SOURCE_DIR}/docs/*.md)
string(JOIN " " QUORL_DOCS_INPUT ${QUORL_DOCS_HEADER_DIRS} ${PROJECT_SOURCE_DIR}/docs/api ${PROJECT_SOURCE_DIR}/README.md
    ${QUORL_DOCS_GUIDES})
configure_file(${PROJECT_SOURCE_DIR}/docs/api/Doxyfile.in ${QUORL_DOCS_OUTPUT_DIR}/Doxyfile @ONLY)

add_custom_target(docs
    COMMAND ${CMAKE_COMMAND}
        -DDOXYGEN=${QUORL_DOXYGEN}
        -DDOXYFILE=${QUORL_DOCS_OUTPUT_DIR}/Doxyfile
        -DWARNINGS_FILE=${QUORL_DOCS_WARNINGS_FILE}
        -DMAIN_PAGE=${PROJECT_SOURCE_DIR}/docs/api/mainpage.md
        "-DHEADER_DIRS=${QUORL_DOCS_HEADER_DIRS}"
        -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -P ${PROJECT_SOURCE_DIR}/cmake/QuorlRunDoxygen.cmake
    COMMENT "Building the API reference in ${QUORL_DOCS_OUTPUT_DIR}/html"
    VERBATIM)
