#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
#
# Checks the Debian packages that a build needs, for the parts named:
#
#   dependencies.sh PART...
#
#   tests       GoogleTest, GoogleMock, pkg-config and Python 3 (the unit, package and document tests)
#   format      nlohmann-json (libQuorlFormat)
#   benchmarks  Google Benchmark
#   python      pybind11, the Python headers, pytest, venv, pip and setuptools (the Python package and its tests)
#   docs        Doxygen (the API reference)
#   examples    GNU Readline and Graphviz, which the example host uses when they are there
#
# Run as root, it installs what is missing. Otherwise it stops with the exact
# `apt-get install` line to run. The packages of `examples` are optional: without
# root they are only named, and the build goes on without them.
# CMake runs this when it configures a preset; .ci/run runs it for every part.
set -euo pipefail

required=()
optional=()

need() { required+=("$1"); }
want() { optional+=("$1"); }

for part in "$@"; do
    case "$part" in
    tests)
        [ -f /usr/include/gtest/gtest.h ] || need libgtest-dev
        [ -f /usr/include/gmock/gmock.h ] || need libgmock-dev
        command -v pkg-config >/dev/null 2>&1 || need pkg-config
        command -v python3 >/dev/null 2>&1 || need python3
        ;;
    format)
        [ -f /usr/include/nlohmann/json.hpp ] || need nlohmann-json3-dev
        ;;
    benchmarks)
        [ -f /usr/include/benchmark/benchmark.h ] || need libbenchmark-dev
        ;;
    python)
        # A system pybind11 belongs to the system interpreter, /usr/bin/python3.
        [ -f /usr/include/pybind11/pybind11.h ] || need pybind11-dev
        compgen -G "/usr/include/python3*/Python.h" >/dev/null || need python3-dev
        /usr/bin/python3 -c "import pytest" >/dev/null 2>&1 || need python3-pytest
        # Installing the package into a virtual environment, as docs/PYTHON.md shows.
        /usr/bin/python3 -c "import ensurepip" >/dev/null 2>&1 || need python3-venv
        /usr/bin/python3 -m pip --version >/dev/null 2>&1 || need python3-pip
        /usr/bin/python3 -c "import setuptools" >/dev/null 2>&1 || need python3-setuptools
        ;;
    docs)
        command -v doxygen >/dev/null 2>&1 || need doxygen
        ;;
    examples)
        [ -f /usr/include/readline/readline.h ] || want libreadline-dev
        command -v dot >/dev/null 2>&1 || want graphviz
        ;;
    *)
        echo "dependencies.sh: unknown part '$part' (tests, format, benchmarks, python, docs, examples)" >&2
        exit 2
        ;;
    esac
done

if [ ${#required[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    if [ ${#optional[@]} -gt 0 ]; then
        echo "Optional Debian packages not installed: ${optional[*]} (apt-get install ${optional[*]})" >&2
    fi
    if [ ${#required[@]} -gt 0 ]; then
        echo "This build needs Debian packages that are not installed. Install them, then run the command again:" >&2
        echo "" >&2
        echo "    sudo apt-get install ${required[*]}" >&2
        echo "" >&2
        exit 1
    fi
    exit 0
fi

export DEBIAN_FRONTEND=noninteractive
echo "Installing ${required[*]} ${optional[*]}"
apt-get update -qq
if [ ${#required[@]} -gt 0 ]; then
    apt-get install -y -qq "${required[@]}"
fi
for package in "${optional[@]}"; do
    apt-get install -y -qq "$package" || echo "$package could not be installed; the example host goes without it" >&2
done
