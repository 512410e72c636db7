# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
"""Builds the Python package quorl with the project's own CMake build: the
extension module, the package files, and libQuorl and libQuorlFormat beside
the module, which finds them through its run path ($ORIGIN)."""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = os.path.dirname(os.path.abspath(__file__))
# Files of the installed package folder that belong in the Python package: the
# module, the package files, and each library under its SONAME.
PACKAGE_FILE = re.compile(r"^(_quorl\..*\.so|_quorl\.so|lib\w+\.so\.\d+|.*\.pyi?|py\.typed)$")


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as stream:
        return re.search(r"project\(Quorl\s+VERSION\s+([\d.]+)", stream.read()).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        temp = os.path.abspath(self.build_temp)
        build_dir, stage = os.path.join(temp, "cmake"), os.path.join(temp, "stage")
        subprocess.check_call([
            "cmake", "-S", ROOT, "-B", build_dir,
            "-DCMAKE_BUILD_TYPE=Release",
            f"-DPython_EXECUTABLE={sys.executable}",
            "-DQUORL_BUILD_PYTHON=ON", "-DQUORL_BUILD_TESTS=OFF", "-DQUORL_BUILD_EXAMPLES=OFF",
            "-DQUORL_BUILD_BENCHMARKS=OFF",
            # The package and the libraries in one folder of the staging prefix.
            f"-DCMAKE_INSTALL_PREFIX={stage}", "-DCMAKE_INSTALL_LIBDIR=quorl", "-DQUORL_PYTHON_INSTALL_DIR=.",
        ])
        jobs = [] if os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") else ["--parallel", str(os.cpu_count() or 1)]
        subprocess.check_call(["cmake", "--build", build_dir] + jobs)
        subprocess.check_call(["cmake", "--install", build_dir])

        package_dir = os.path.dirname(os.path.abspath(self.get_ext_fullpath(ext.name)))
        os.makedirs(package_dir, exist_ok=True)
        staged = os.path.join(stage, "quorl")
        for name in sorted(os.listdir(staged)):
            if PACKAGE_FILE.match(name):
                # A wheel keeps no symbolic links: the SONAME gets the library itself.
                shutil.copyfile(os.path.join(staged, name), os.path.join(package_dir, name))


setup(
    version=project_version(),
    packages=[],
    ext_modules=[Extension("quorl._quorl", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Setuptools' own build folders go where the presets build, not into the sources.
    options={"build": {"build_base": "build/python-package"},
             "egg_info": {"egg_base": "build/python-package"}},
)
