# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 The libQuorl developers

"""The data model of node networks for graph editors.

Nodes, typed ports, connections and nested compounds, dotted paths, undoable
commands, editors and the plug-in registry. Refusals and failures are results,
as in C++: False, None, -1 or a false StatusStr. An exception raised by a hook
of a Python subclass counts as a refusal, and is raised again by the call into
the library during which it happened.
"""

from . import _quorl
from ._quorl import *  # noqa: F401,F403

__all__ = [name for name in dir(_quorl) if not name.startswith("_")]

# The classes are defined in the extension module, but belong to this package.
for _name in __all__:
    _object = getattr(_quorl, _name)
    if isinstance(_object, type):
        _object.__module__ = __name__
del _name, _object
