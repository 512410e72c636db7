#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
# Checks of the installed package, one per call:
#   installed_package.sh install BUILD_DIR PREFIX
#     installs the build into a scratch prefix, then moves the whole tree, so
#     the checks below also show that the package is relocatable; fails when
#     anything beyond the public headers, the library, its package files and
#     the Python package quorl is installed.
#   installed_package.sh cmake-consumer PREFIX CONSUMER_SOURCE WORK_DIR CXX CXXFLAGS
#   installed_package.sh pkg-config-consumer PREFIX CONSUMER_SOURCE WORK_DIR CXX CXXFLAGS README_DIR
#   installed_package.sh readme-cmake-consumer PREFIX CONSUMER_SOURCE WORK_DIR CXX CXXFLAGS README_DIR
#     build the consumer against the package and run it. The last two use the
#     README's pkg-config commands and CMake lines as written (README_DIR holds
#     them, readme-pkg-config.txt and readme-cmake-package.txt), with the scratch
#     prefix for /opt/quorl and the build's compiler and flags for c++.
#     Then builds the consumer of Quorl::Format through quorl-format.pc and runs it.
#   installed_package.sh version-refused PREFIX CONSUMER_SOURCE WORK_DIR CXX CXXFLAGS
#     a request for the next major version must not find this package.
set -euo pipefail
mode=$1

if [ "$mode" = install ]; then
    build_dir=$2
    prefix=$3
    rm -rf "$prefix" "$prefix.staging"
    cmake --install "$build_dir" --prefix "$prefix.staging" >/dev/null
    mv "$prefix.staging" "$prefix"
    unexpected=$(cd "$prefix" && find . ! -type d | grep -v -E \
        '^\./(bin/quorl-(diff|merge)|include/quorl/[A-Za-z]+\.h|lib[^/]*/(libQuorl(Format)?\.so[.0-9]*|cmake/Quorl/Quorl[A-Za-z-]*\.cmake|pkgconfig/quorl(-format)?\.pc)|lib[^/]*/python3[.0-9]*/site-packages/quorl/(__init__\.pyi?|py\.typed|_quorl[.a-z0-9_-]*\.so))$' ||
        true)
    if [ -n "$unexpected" ]; then
        echo "installed files that do not belong to the package:"
        printf '%s\n' "$unexpected"
        exit 1
    fi
    # The JSON library is used inside libQuorlFormat only: consumers must not need it.
    if grep -l nlohmann "$prefix"/include/quorl/*.h; then
        echo "installed headers include the JSON library"
        exit 1
    fi
    # The programs find the moved libraries by themselves.
    for tool in quorl-diff quorl-merge; do
        if [ -e "$prefix/bin/$tool" ] && ! "$prefix/bin/$tool" --help >/dev/null; then
            echo "the installed $tool does not run"
            exit 1
        fi
    done
    echo "installed $(cd "$prefix" && find . ! -type d | wc -l) files"
    exit 0
fi

prefix=$2
consumer=$3
work=$4
cxx=$5
cxxflags=$6
rm -rf "$work"

configure_consumer() {
    cmake -S "$consumer" -B "$work" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags" "$@"
}

case $mode in
cmake-consumer)
    configure_consumer >/dev/null
    cmake --build "$work" >/dev/null
    "$work/consumer"
    "$work/format-consumer"
    ;;
pkg-config-consumer)
    commands=$(<"$7/readme-pkg-config.txt")
    mkdir -p "$work"
    cp "$consumer/main.cpp" "$work/app.cpp"
    cd "$work"
    # The README's commands must find the package by themselves.
    unset PKG_CONFIG_PATH LD_LIBRARY_PATH
    # shellcheck disable=SC2086
    c++() { "$cxx" $cxxflags "$@"; }
    set -x
    eval "${commands//\/opt\/quorl/$prefix}"
    set +x
    PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name quorl-format.pc | head -n 1)")
    export PKG_CONFIG_PATH
    libdir=$(pkg-config --variable=libdir quorl-format)
    # shellcheck disable=SC2046,SC2086
    "$cxx" -std=c++17 $cxxflags "$consumer/format_main.cpp" -o "$work/format-consumer" \
        $(pkg-config --cflags --libs quorl-format) -Wl,-rpath,"$libdir"
    "$work/format-consumer"
    ;;
readme-cmake-consumer)
    # The smallest project around the README's lines: an `app` made of app.cpp.
    mkdir -p "$work/source"
    cp "$consumer/main.cpp" "$work/source/app.cpp"
    {
        echo 'cmake_minimum_required(VERSION 3.25)'
        echo 'project(App LANGUAGES CXX)'
        echo 'add_executable(app app.cpp)'
        cat "$7/readme-cmake-package.txt"
    } >"$work/source/CMakeLists.txt"
    cmake -S "$work/source" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags" >/dev/null
    cmake --build "$work/build" >/dev/null
    "$work/build/app"
    ;;
version-refused)
    if output=$(configure_consumer -DQUORL_REQUESTED_VERSION=1.0 2>&1); then
        echo "find_package(Quorl 1.0) accepted this package"
        exit 1
    fi
    # CMake wraps its messages, so lines are joined before looking for the reason.
    if ! tr -s ' \n' ' ' <<<"$output" | grep -q 'compatible with requested version "1.0"'; then
        printf '%s\n' "$output"
        echo "configuring failed for another reason than the version"
        exit 1
    fi
    echo "find_package(Quorl 1.0) refused this package"
    ;;
*)
    echo "unknown check: $mode" >&2
    exit 2
    ;;
esac
