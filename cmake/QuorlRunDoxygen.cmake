# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Runs Doxygen for the `docs` target and turns its warnings into one message
# that tells a contributor what to document where. Also fails when a public
# header is missing from the reference's main page, which groups headers by layer.
#   cmake -DDOXYGEN=... -DDOXYFILE=... -DWARNINGS_FILE=... -DMAIN_PAGE=...
#         -DHEADER_DIRS=dir;dir -DSOURCE_DIR=... -P QuorlRunDoxygen.cmake

set(problems "")

file(READ ${MAIN_PAGE} main_page)
foreach(dir IN LISTS HEADER_DIRS)
    file(GLOB_RECURSE headers RELATIVE ${dir} ${dir}/*.h)
    foreach(header IN LISTS headers)
        string(FIND "${main_page}" "<${header}>" at)
        if(at EQUAL -1)
            string(APPEND problems
                "docs/api/mainpage.md: <${header}> is not listed; add it to the table of its layer\n")
        endif()
        # The reference groups the declarations by layer (docs/api/groups.dox).
        file(READ ${dir}/${header} text)
        string(FIND "${text}" "namespace Quorl {" declares)
        string(FIND "${text}" "/// @addtogroup " grouped)
        if(NOT declares EQUAL -1 AND grouped EQUAL -1)
            string(APPEND problems "${header}: put its declarations in the module of their layer: "
                "\"/// @addtogroup LAYER\" and \"/// @{\" after \"namespace Quorl {\", \"/// @}\" before its end "
                "(docs/api/groups.dox lists the layers)\n")
        endif()
    endforeach()
endforeach()

file(REMOVE ${WARNINGS_FILE})
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE} RESULT_VARIABLE status)
if(EXISTS ${WARNINGS_FILE})
    file(STRINGS ${WARNINGS_FILE} warnings)
    list(REMOVE_DUPLICATES warnings)
    foreach(warning IN LISTS warnings)
        string(REPLACE "${SOURCE_DIR}/" "" warning "${warning}")
        string(APPEND problems "${warning}\n")
    endforeach()
endif()
if(NOT status EQUAL 0 AND problems STREQUAL "")
    string(APPEND problems "doxygen failed with status ${status}\n")
endif()

if(NOT problems STREQUAL "")
    # Printed as it stands (FATAL_ERROR would rewrap each line), one problem a line.
    message(NOTICE "${problems}")
    message(FATAL_ERROR "The API reference is incomplete: every public declaration needs a "
        "/// comment saying what it does, which owner hook it asks, and what it returns when "
        "refused. The lines above name each one.")
endif()
message(STATUS "API reference written; no declaration is undocumented")
