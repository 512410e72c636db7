# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""help() speaks Python: every signature names Python types, as the package exports them."""

import pydoc
import re

import quorl

# What a signature shows for a type pybind11 did not know when it was bound.
CPP_NAME = re.compile(r"Quorl::|std::|AddRefWrapper|quorl\._quorl\.")


def test_every_signature_names_python_types():
    text = pydoc.render_doc(quorl, renderer=pydoc.plaintext)
    leaks = sorted({line.strip() for line in text.splitlines() if CPP_NAME.search(line)})
    assert leaks == []


def test_types_belong_to_the_package():
    assert quorl.Node.__module__ == "quorl"
    assert quorl.Node.__init__.__doc__.startswith(
        "__init__(self: quorl.Node, container: quorl.Container = None, name: str = None)")
