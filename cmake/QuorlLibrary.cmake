# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# The properties every shared library of the project shares: the version and
# SONAME, C++17, hidden visibility with an export macro defined while building,
# the project's warnings, and the version script that keeps everything outside
# the namespace Quorl out of the exports.
function(quorl_set_library_properties target export_name building_define)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${target}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        EXPORT_NAME ${export_name})
    target_compile_features(${target} PUBLIC cxx_std_17)
    target_compile_definitions(${target} PRIVATE ${building_define})
    target_include_directories(${target}
        PUBLIC
            $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
            $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
        PRIVATE
            ${PROJECT_SOURCE_DIR}/src)
    quorl_set_warnings(${target})
    # Only ELF linkers take a version script.
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT APPLE AND NOT WIN32)
        set(version_script ${PROJECT_SOURCE_DIR}/cmake/Quorl.map)
        target_link_options(${target} PRIVATE "LINKER:--version-script=${version_script}")
        # The library's own calls of its exported functions go straight to its
        # own definitions, not through the PLT: nothing replaces them from outside.
        target_link_options(${target} PRIVATE "LINKER:-Bsymbolic-functions")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${version_script})
    endif()
endfunction()
