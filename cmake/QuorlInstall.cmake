# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

# Installs the headers, the libraries with their SONAME links, one CMake
# package for both (find_package(Quorl CONFIG) gives Quorl::Quorl and
# Quorl::Format) and a pkg-config file for each library.
include(CMakePackageConfigHelpers)

set(QUORL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorl)

set(QUORL_INSTALLED_LIBRARIES Quorl)
if(QUORL_BUILD_FORMAT)
    list(APPEND QUORL_INSTALLED_LIBRARIES QuorlFormat)
endif()
install(TARGETS ${QUORL_INSTALLED_LIBRARIES}
    EXPORT QuorlTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY include/quorl DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h")
install(FILES ${QUORL_GENERATED_INCLUDE_DIR}/quorl/Version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorl)

install(EXPORT QuorlTargets
    NAMESPACE Quorl::
    DESTINATION ${QUORL_CMAKE_DIR})

configure_package_config_file(cmake/QuorlConfig.cmake.in
    ${PROJECT_BINARY_DIR}/QuorlConfig.cmake
    INSTALL_DESTINATION ${QUORL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorlConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/QuorlConfig.cmake
    ${PROJECT_BINARY_DIR}/QuorlConfigVersion.cmake
    DESTINATION ${QUORL_CMAKE_DIR})

# The pkg-config file locates the prefix relative to itself, so the package
# stays usable when installed with `cmake --install --prefix` or moved as a
# whole. Directories given as absolute paths are written as they are.
set(QUORL_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${QUORL_PC_DIR}")
    set(QUORL_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
else()
    file(RELATIVE_PATH QUORL_PC_TO_PREFIX /prefix/${QUORL_PC_DIR} /prefix)
    string(REGEX REPLACE "/$" "" QUORL_PC_TO_PREFIX "${QUORL_PC_TO_PREFIX}")
    set(QUORL_PC_PREFIX "\${pcfiledir}/${QUORL_PC_TO_PREFIX}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
        set(QUORL_PC_${dir} ${CMAKE_INSTALL_${dir}})
    else()
        set(QUORL_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
    endif()
endforeach()
configure_file(cmake/quorl.pc.in ${PROJECT_BINARY_DIR}/quorl.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorl.pc DESTINATION ${QUORL_PC_DIR})
if(QUORL_BUILD_FORMAT)
    configure_file(cmake/quorl-format.pc.in ${PROJECT_BINARY_DIR}/quorl-format.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/quorl-format.pc DESTINATION ${QUORL_PC_DIR})
endif()
