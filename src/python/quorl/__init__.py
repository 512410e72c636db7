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

__version__ = _quorl.__version__
__all__ = [name for name in dir(_quorl) if not name.startswith("_")]

# The classes are defined in the extension module, but belong to this package.
for _name in __all__:
    _object = getattr(_quorl, _name)
    if isinstance(_object, type):
        _object.__module__ = __name__
del _name, _object


# The library may hold a Python subclass instance of Node or Compound after
# Python let go of it; the instance then keeps itself alive through a finalizer
# that __del__ would replace, and its overrides would be lost.
def _refuse_del(base):
    def __init_subclass__(cls, **kwargs):
        if "__del__" in vars(cls):
            raise TypeError(f"{cls.__qualname__} must not define __del__: the library may hold a "
                            f"{base.__name__} after Python let go of it")
        super(base, cls).__init_subclass__(**kwargs)

    base.__init_subclass__ = classmethod(__init_subclass__)


_refuse_del(Node)  # noqa: F405
_refuse_del(Compound)  # noqa: F405
del _refuse_del



# Metadata is a mutable mapping (its methods are the extension's).
import collections.abc as _abc  # noqa: E402

_abc.MutableMapping.register(Metadata)  # noqa: F405
del _abc
