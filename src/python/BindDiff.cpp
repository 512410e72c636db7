// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "HookErrors.h"

#include <quorl/NetworkChange.h>
#include <quorl/NetworkConflict.h>
#include <quorl/NetworkDiff.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkMerge.h>
#include <quorl/Node.h>
#include <quorl/StatusStr.h>

namespace QuorlPython {

using namespace Quorl;

namespace {

// A null text of the library, such as a value a change does not have, is None.
py::object textOrNone(const char* text)
{
    // Each branch is turned into a py::object first, because the conditional operator needs one
    // type for both and py::str and py::none are different ones. The test is for null and not for
    // emptiness: a value of "" reaches Python as '' and stays distinct from None.
    return text ? py::object(py::str(text)) : py::object(py::none());
}

// An error comes back inside the tuple and is not raised, so a Python caller has to test status
// before using the diff. A diff of length 0 is false in Python, since the class has __len__ and no
// __bool__, and so is None: only status tells two equal networks from a failed comparison.
py::tuple compare(const AddRefWrapper<Node>& oldRoot, const AddRefWrapper<Node>& newRoot)
{
    NetworkDiff diff;
    const StatusStr status = NetworkDiff::compare(oldRoot, newRoot, &diff);
    // StatusStr answers !status with true for an error. py::cast copies diff, a local variable, so
    // the Python object does not depend on this function's stack.
    return py::make_tuple(status, !status ? py::object(py::none()) : py::cast(diff));
}

py::tuple merge(const AddRefWrapper<Node>& base, const AddRefWrapper<Node>& ours, const AddRefWrapper<Node>& theirs,
                NetworkFactory* factory, int flags)
{
    // Built on every call, also when a factory was given, so that the lambda below has a
    // NetworkFactory that outlives the library call.
    NetworkFactory plain(nullptr);
    NetworkMerge result;
    // Both operands of the conditional are NetworkFactory lvalues, so it yields a reference and no
    // copy: a factory derived in Python keeps its type, and the library's virtual calls reach its
    // overrides.
    const StatusStr status = callLibrary(
        [&] { return NetworkMerge::merge(base, ours, theirs, factory ? *factory : plain, flags, &result); });
    // Conflicts play no part in this choice: a merge with conflicts and a good status is handed
    // out, and the caller finds them through isClean or conflicts.
    return py::make_tuple(status, !status ? py::object(py::none()) : py::cast(result));
}

} // namespace

// Registers the types bare; bindDiff adds their members later through declared. With the names
// registered first, signatures made in the second step can refer to them in any order. It may run
// only once, because pybind11 throws when a C++ type is registered twice.
void declareDiff(py::module_& module)
{
    // Kept in a variable because the enum below is nested in it. The enum does not export its
    // values, so Python writes NetworkChange.EKind.kNodeAdded and not NetworkChange.kNodeAdded.
    py::class_<NetworkChange> change(module, "NetworkChange",
                                     "One difference between two versions of a network, as NetworkDiff finds it.");
    // A kind added to the C++ enum needs a line here too: without one, its value still converts to
    // Python but has no name there.
    py::enum_<NetworkChange::EKind>(change, "EKind", "What a change is about.")
        .value("kNodeAdded", NetworkChange::kNodeAdded)
        .value("kNodeRemoved", NetworkChange::kNodeRemoved)
        .value("kNodeRenamed", NetworkChange::kNodeRenamed)
        .value("kNodeMoved", NetworkChange::kNodeMoved)
        .value("kNodeTypeChanged", NetworkChange::kNodeTypeChanged)
        .value("kNodeIdChanged", NetworkChange::kNodeIdChanged)
        .value("kCompoundAdded", NetworkChange::kCompoundAdded)
        .value("kCompoundRemoved", NetworkChange::kCompoundRemoved)
        .value("kPortAdded", NetworkChange::kPortAdded)
        .value("kPortRemoved", NetworkChange::kPortRemoved)
        .value("kPortRenamed", NetworkChange::kPortRenamed)
        .value("kPortMoved", NetworkChange::kPortMoved)
        .value("kPortRetyped", NetworkChange::kPortRetyped)
        .value("kPortDefaultChanged", NetworkChange::kPortDefaultChanged)
        .value("kPortHiddenChanged", NetworkChange::kPortHiddenChanged)
        .value("kMetadataChanged", NetworkChange::kMetadataChanged)
        .value("kConnectionAdded", NetworkChange::kConnectionAdded)
        .value("kConnectionRemoved", NetworkChange::kConnectionRemoved);
    py::class_<NetworkDiff>(module, "NetworkDiff",
                            "The differences between two versions of a network, found by node id: a\n"
                            "sequence of NetworkChange.");
    py::class_<NetworkConflict> conflict(module, "NetworkConflict",
                                         "One change of a three-way merge that could not be taken as it was;\n"
                                         "the merged network holds ours' side of it.");
    py::enum_<NetworkConflict::EKind>(conflict, "EKind", "Why a change could not be taken as it was.")
        .value("kBothChanged", NetworkConflict::kBothChanged)
        .value("kRemovedByOurs", NetworkConflict::kRemovedByOurs)
        .value("kRemovedByTheirs", NetworkConflict::kRemovedByTheirs)
        .value("kNameClash", NetworkConflict::kNameClash)
        .value("kCompoundLoop", NetworkConflict::kCompoundLoop)
        .value("kConnectionRefused", NetworkConflict::kConnectionRefused);
    py::class_<NetworkMerge>(module, "NetworkMerge",
                             "A three-way merge of networks by node id: the merged network and its conflicts.");
}

// None of these classes gets an __init__, so Python cannot construct them: a diff comes from
// compare and a merge from merge, and changes and conflicts are read from those two.
void bindDiff(py::module_& module)
{
    // __repr__ takes the Python object and not a const NetworkChange&, because describe(self,
    // label) reads the class name from it; the cast to a reference then reaches the C++ change
    // without copying it.
    declared<NetworkChange>(module, "NetworkChange")
        .def_property_readonly("kind", &NetworkChange::getKind, "What changed.")
        .def_property_readonly("nodeId", &NetworkChange::getNodeId,
                               "The id of the node the change belongs to (for a connection, its delivering end's).")
        .def_property_readonly("path", &NetworkChange::getPath,
                               "The dotted path in the old version; in the new one for an addition.")
        .def_property_readonly("newPath", &NetworkChange::getNewPath,
                               "The dotted path in the new version; in the old one for a removal.")
        .def_property_readonly("list", &NetworkChange::getList,
                               "The port list of a port, connection or port metadata change; '' otherwise.")
        .def_property_readonly("key", &NetworkChange::getKey, "The metadata key of a kMetadataChanged; '' otherwise.")
        .def_property_readonly("keyOwner", &NetworkChange::getKeyOwner,
                               "Whose metadata changed: 'node', 'compound' or 'port'; '' otherwise.")
        .def_property_readonly(
            "oldValue", [](const NetworkChange& change) { return textOrNone(change.getOldValue()); },
            "The value before the change, None where there is none.")
        .def_property_readonly(
            "newValue", [](const NetworkChange& change) { return textOrNone(change.getNewValue()); },
            "The value after the change, None where there is none.")
        .def_property_readonly("otherNodeId", &NetworkChange::getOtherNodeId,
                               "A connection's receiving end: its node's id; '' otherwise.")
        .def_property_readonly("otherPath", &NetworkChange::getOtherPath,
                               "A connection's receiving end: the port's dotted path.")
        .def_property_readonly("otherList", &NetworkChange::getOtherList,
                               "A connection's receiving end: the port's list.")
        .def("describe", &NetworkChange::describe, "The change as one line, with paths and ids.")
        .def("__repr__", [](py::handle self) { return describe(self, self.cast<const NetworkChange&>().describe()); });
    declared<NetworkDiff>(module, "NetworkDiff")
        .def_static("compare", &compare, py::arg("oldRoot"), py::arg("newRoot"),
                    "Compares the network of `oldRoot` with that of `newRoot`. Returns (status, diff):\n"
                    "diff is None when status is an error (a root is None, or two nodes of one\n"
                    "network share an id, which the message names).")
        .def("isEmpty", &NetworkDiff::isEmpty, "True when the two networks are the same.")
        .def("__len__", &NetworkDiff::size)
        .def(
            "__getitem__",
            [](const NetworkDiff& diff, int index) {
                // Negative positions count from the end, as in Python's own sequences: with 3
                // changes, -1 becomes 2 and -3 becomes 0, while -4 becomes -1 and is refused
                // below.
                if (index < 0)
                    index += diff.size();
                // The IndexError does more than report a bad index: the class has no __iter__, so
                // a Python for loop asks for 0, 1, 2 and so on until this exception ends it.
                // Another exception type would break iteration.
                if (index < 0 || index >= diff.size())
                    throw py::index_error("no change at that position");
                // The lambda's deduced return type drops the reference, so the change is copied
                // and stays usable after the diff is gone.
                return diff[index];
            },
            py::arg("index"), "The change at `index`, a copy.")
        .def("describe", &NetworkDiff::describe, "Every change's line, each ending in a newline.")
        .def("toJson", &NetworkDiff::toJson, "The changes as a JSON document.");
    declared<NetworkConflict>(module, "NetworkConflict")
        .def_property_readonly("kind", &NetworkConflict::getKind, "What kind of conflict it is.")
        .def_property_readonly("nodeId", &NetworkConflict::getNodeId, "The id of the node it concerns.")
        .def_property_readonly("path", &NetworkConflict::getPath,
                               "That node's path in the merged network, or in the side that still has it.")
        .def_property_readonly(
            "ours", [](const NetworkConflict& conflict) { return textOrNone(conflict.getOurs()); },
            "For kBothChanged, ours' value (None for none); None otherwise.")
        .def_property_readonly(
            "theirs", [](const NetworkConflict& conflict) { return textOrNone(conflict.getTheirs()); },
            "For kBothChanged, theirs' value (None for none); None otherwise.")
        .def("describe", &NetworkConflict::describe, "The conflict as one line, starting 'conflict: '.")
        .def("__repr__",
             [](py::handle self) { return describe(self, self.cast<const NetworkConflict&>().describe()); });
    // A static property's getter is called with the class, which the lambda takes and ignores. The
    // int can be passed straight to merge's flags argument.
    declared<NetworkMerge>(module, "NetworkMerge")
        .def_property_readonly_static(
            "kRefuseLoops", [](py::object) { return static_cast<int>(NetworkMerge::kRefuseLoops); },
            "The flag that leaves out theirs' new connections that would close a loop.")
        .def_static("merge", &merge, py::arg("base"), py::arg("ours"), py::arg("theirs"), py::arg("factory") = nullptr,
                    py::arg("flags") = 0,
                    "Merges `ours` and `theirs`, both descended from `base`, into a new network made\n"
                    "by `factory` (a plain one if None). Returns (status, merge): merge is None when\n"
                    "status is an error; conflicts are no error. flags: NetworkMerge.kRefuseLoops\n"
                    "leaves out theirs' new connections that would close a loop.")
        .def_property_readonly("root", &NetworkMerge::getRoot, "The root node of the merged network.")
        .def("isClean", &NetworkMerge::isClean, "True when the merge had no conflict.")
        .def_property_readonly(
            "conflicts",
            [](const NetworkMerge& merge) {
                // Runs again at every read of the property: each read builds a new list, and
                // changing that list leaves the merge as it was.
                return indexedList(merge.getConflictCount(), [&](int index) { return merge.getConflict(index); });
            },
            "The conflicts, a list of NetworkConflict.")
        .def("describeConflicts", &NetworkMerge::describeConflicts, "Every conflict's line, each ending in a newline.");
}

} // namespace QuorlPython
