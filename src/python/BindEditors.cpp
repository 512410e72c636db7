// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "HookErrors.h"
#include "MetadataMapping.h"

#include <quorl/Compound.h>
#include <quorl/HostEditor.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

namespace QuorlPython {

using namespace Quorl;

namespace {

/// A HostEditor implemented in Python: the callbacks go to its overrides. A
/// callback that raises does not stop the delivery to the other editors; the
/// notify call raises its exception when the delivery is over.
class PythonHostEditor : public HostEditor {
public:
    // Each callback passes tellOverride this object, the name of the method, what to do by default
    // (nothing) and the arguments. The name has to match the one bound in bindEditors exactly: the
    // compiler cannot check it, and with a misspelt name the Python override would not be found.
    void quorl_onConnectionChange(ECnxChangeType type, const AddRefWrapper<Port>& first,
                                  const AddRefWrapper<Port>& second) override
    {
        tellOverride(
            self(), "quorl_onConnectionChange", [] {}, type, first, second);
    }

    void quorl_onCompoundConnectionChange(ECnxChangeType type, const AddRefWrapper<Port>& first,
                                          const AddRefWrapper<Port>& second) override
    {
        tellOverride(
            self(), "quorl_onCompoundConnectionChange", [] {}, type, first, second);
    }

    void quorl_onCompoundPortChange(ECompoundPortChangeType type, const AddRefWrapper<Port>& port) override
    {
        tellOverride(
            self(), "quorl_onCompoundPortChange", [] {}, type, port);
    }

    void quorl_onNodeChange(ENodeChangeType type, const AddRefWrapper<Compound>& compound,
                            const AddRefWrapper<Node>& node) override
    {
        tellOverride(
            self(), "quorl_onNodeChange", [] {}, type, compound, node);
    }

    void quorl_onMetadataChange(EMetadataChangeType type, const Metadata& metadata, const char* key) override
    {
        // The metadata is wrapped in a MetadataMapping, the type that the default bound in
        // bindEditors takes. A null key becomes '', since building a std::string from a null
        // pointer is undefined behaviour; the std::string also gives the override a text of its
        // own.
        tellOverride(
            self(), "quorl_onMetadataChange", [] {}, type, MetadataMapping::of(metadata), std::string(key ? key : ""));
    }

private:
    // Hands over the pointer as HostEditor, the class bound to Python, where a bare this would
    // have the type of PythonHostEditor, the class behind it.
    const HostEditor* self() const { return this; }
};

} // namespace

void declareEditors(py::module_& module)
{
    // The second template argument makes PythonHostEditor the class that pybind11 constructs for
    // Python subclasses, which is what lets library callbacks reach them. bindEditors has to name
    // the same pair.
    py::class_<HostEditor, PythonHostEditor>(
        module, "HostEditor",
        "Base of the host's graph editors: derive from it and override the callbacks\n"
        "of the notifiers (nodes) it is registered with. Registration is recorded on\n"
        "both sides, and whichever side goes first removes itself from the other, so\n"
        "an editor whose Python object goes is unregistered everywhere.");
    // The library forwards these values untouched, so a host may pass values of its own.
    py::enum_<ECnxChangeType>(module, "ECnxChangeType", "Kinds of connection change.", py::arithmetic())
        .value("kConnectionAdded", kConnectionAdded)
        .value("kConnectionRemoved", kConnectionRemoved)
        .export_values();
    // export_values puts the names of these three enums straight into the module, next to each
    // other, so no two of them may share a value's name.
    py::enum_<ECompoundPortChangeType>(module, "ECompoundPortChangeType", "Kinds of compound port change.",
                                       py::arithmetic())
        .value("kCompoundPortAdded", kCompoundPortAdded)
        .value("kCompoundPortRemoved", kCompoundPortRemoved)
        .value("kCompoundPortRenamed", kCompoundPortRenamed)
        .export_values();
    // NetworkChange.EKind has values of the same names, such as kNodeAdded, but keeps them in its
    // own scope, so the module's kNodeAdded is the one meant for quorl_onNodeChange.
    py::enum_<ENodeChangeType>(module, "ENodeChangeType", "Kinds of node change.", py::arithmetic())
        .value("kNodeAdded", kNodeAdded)
        .value("kNodeRemoved", kNodeRemoved)
        .value("kNodeRenamed", kNodeRenamed)
        .value("kNodeChanged", kNodeChanged)
        .export_values();
}

void bindEditors(py::module_& module)
{
    // The callbacks are bound as empty lambdas and not as the virtual methods. An override may
    // therefore call super().quorl_onNodeChange(...): the call ends here and is not dispatched
    // back to the override.
    declared<HostEditor, PythonHostEditor>(module, "HostEditor")
        .def(py::init<>(), "Registered with no notifier.")
        .def(
            "quorl_onConnectionChange",
            [](HostEditor&, ECnxChangeType, const AddRefWrapper<Port>&, const AddRefWrapper<Port>&) {}, py::arg("type"),
            py::arg("first"), py::arg("second"),
            "From notifyConnectionChange: the output port first. Default: nothing.")
        .def(
            "quorl_onCompoundConnectionChange",
            [](HostEditor&, ECnxChangeType, const AddRefWrapper<Port>&, const AddRefWrapper<Port>&) {}, py::arg("type"),
            py::arg("first"), py::arg("second"),
            "From notifyCompoundConnectionChange: an inner port first. Default: nothing.")
        .def(
            "quorl_onCompoundPortChange", [](HostEditor&, ECompoundPortChangeType, const AddRefWrapper<Port>&) {},
            py::arg("type"), py::arg("port"), "From notifyCompoundPortChange. Default: nothing.")
        .def(
            "quorl_onNodeChange",
            [](HostEditor&, ENodeChangeType, const AddRefWrapper<Compound>&, const AddRefWrapper<Node>&) {},
            py::arg("type"), py::arg("compound"), py::arg("node"), "From notifyNodeChange. Default: nothing.")
        .def(
            "quorl_onMetadataChange",
            [](HostEditor&, EMetadataChangeType, const MetadataMapping&, const std::string&) {}, py::arg("type"),
            py::arg("metadata"), py::arg("key"),
            "From every change to the metadata of the node, of one of its ports or of its\n"
            "compound: `key` was set or removed; `metadata.owner` tells whose it is. Default: nothing.");
}

} // namespace QuorlPython
