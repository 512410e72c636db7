#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers
#
#   venv_install.sh SOURCE_DIR WORK_DIR COMMANDS_FILE
#
# Runs the install commands of docs/PYTHON.md (COMMANDS_FILE) as written, with
# the environment in WORK_DIR and the package from SOURCE_DIR, then uses the
# package from another folder: it must import and work without the build tree.
set -euo pipefail
source_dir=$1 work=$2 commands=$3
rm -rf "$work" && mkdir -p "$work"
sed -e "s|\.venv|$work/venv|g" -e "s| \.\$| $source_dir|" "$commands" >"$work/install.sh"
(cd "$source_dir" && PIP_NO_CACHE_DIR=1 bash -euo pipefail "$work/install.sh" >"$work/install.log" 2>&1) || {
    cat "$work/install.log"
    exit 1
}
cd "$work"
env -u PYTHONPATH "$work/venv/bin/python" - <<'PYTHON'
import quorl

root = quorl.Node(None, "Root")
top = quorl.Compound(root)
a, b = quorl.Node(None, "A"), quorl.Node(None, "B")
top.nodes.add(a)
top.nodes.add(b)
real = quorl.PortDataType("float")
assert a.outputs.addPort("out", real).addConnection(b.inputs.addPort("in", real))
status, text = quorl.NetworkWriter.write(root)
assert status, status.errorString
status, copy = quorl.NetworkReader.read(text, quorl.NetworkFactory(None))
assert status and quorl.NetworkWriter.write(copy)[1] == text
print("quorl", quorl.__version__, "installed from", quorl.__file__)
PYTHON
