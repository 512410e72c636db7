// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "ContainerRegistry.h"
#include "HookErrors.h"
#include "ListAccess.h"
#include "ListHandle.h"
#include "MetadataMapping.h"
#include "PortOwnerHooks.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/HostEditor.h>
#include <quorl/Node.h>
#include <quorl/NodeList.h>

namespace QuorlPython {

using namespace Quorl;

namespace {

/// A Node made for a Python subclass: its port owner hooks and
/// onThisNodeDeleted go to the subclass's overrides.
class PythonNode : public PortOwnerHooks<Node> {
public:
    using PortOwnerHooks<Node>::PortOwnerHooks;

    // Runs when the library announces the deletion through the virtual method and passes it to the
    // Python override named by the string, which has to match the name bound in bindNode().
    void onThisNodeDeleted() override
    {
        // The base version is handed over as a lambda with the qualified name
        // Node::onThisNodeDeleted. An unqualified call would be dispatched back to this override
        // and recurse.
        tellOverride(self(), "onThisNodeDeleted", [&] { Node::onThisNodeDeleted(); });
    }
};

// Shared by the two constructors bound in bindNode(): NodeClass is Node for a direct Node() and
// PythonNode for a Python subclass. The raw pointer goes to pybind11, which puts it into the
// class's AddRefWrapper holder.
template <class NodeClass>
NodeClass* namedNode(Container* container, const char* name)
{
    auto* node = new NodeClass(container);
    // Without a name the node keeps what its constructor gave it; setName is not called with null
    // from here.
    if (name)
        node->setName(name);
    return node;
}

// Members that can end in a hook or an editor callback are wrapped in guarded() or callLibrary, so
// that a Python error raised there has a way back to the caller; wrap new ones of that kind too.
// `inputs` and `outputs` hand out the node's own lists by address, so edits made through them
// change the node.
void bindNode(py::module_& module)
{
    // The holder and PythonNode have to be the same as in declareNodes(), which creates the class
    // that is fetched here.
    auto cls = declared<Node, AddRefWrapper<Node>, PythonNode>(module, "Node");
    // With two factories, pybind11 calls the first when exactly Node is constructed and the second
    // when the Python type is a subclass. Only the second makes an object that forwards virtual
    // calls to Python, so plain nodes skip the lookup of overrides.
    cls.def(py::init(&namedNode<Node>, &namedNode<PythonNode>), py::arg("container") = nullptr,
            py::arg("name") = nullptr, "A node made for `container` (may be None), named `name` unless it is None.")
        .def_static("createNew", &Node::createNew, py::arg("container") = nullptr, py::arg("name") = nullptr,
                    "A new node, named `name` unless it is None.")
        .def_property(
            "name", [](const Node& node) { return node.getName(); },
            [](Node& node, const char* name) { node.setName(name); }, "The node's name.")
        .def_property(
            "typeName", [](const Node& node) { return node.getNodeTypeName(); },
            [](Node& node, const std::string& name) { node.setNodeTypeName(checkedText(name).c_str()); },
            "The node type name, empty at first.")
        .def_property_readonly(
            "id", [](const Node& node) { return std::string(node.getIdText().data()); },
            "The node's id: a UUID text of 36 lowercase characters, random at creation and\n"
            "kept through renames, moves and saving.")
        .def(
            "setId", [](Node& node, const std::string& id) { return node.setId(checkedText(id).c_str()); },
            py::arg("id"),
            "Gives the node the id `id`; False, changing nothing, unless it is a UUID text\n"
            "in canonical lowercase form.")
        .def_property_readonly(
            "inputs", [](Node& node) { return &node.inputs(); }, "The owning list of inputs.")
        .def_property_readonly(
            "outputs", [](Node& node) { return &node.outputs(); }, "The owning list of outputs.")
        .def_property_readonly(
            "container", [](const Node& node) { return livePythonContainer(node.getContainer()); },
            "The container given at construction, or None (also once it is gone).")
        .def_property_readonly("parentCompound", &Node::getParentCompound,
                               "The compound whose node list holds this node, None if none.")
        .def("isCompound", &Node::isCompound, "True when the node owns a compound.")
        .def_property_readonly("compound", &Node::getAsCompound, "The owned compound, None if none.")
        .def("getAsCompound", &Node::getAsCompound, "The owned compound, None if none.")
        .def_property_readonly(
            "fullPathName", [](Node& node) { return text(node.getFullPathName()); },
            "The names of the node chain from the topmost ancestor down, joined by '.'.")
        .def("onThisNodeDeleted", guarded(&Node::onThisNodeDeleted),
             "Takes every port of the node out of its peers' connection lists; the node's\n"
             "own ports keep listing their former peers.")
        .def_property_readonly("refCount", &refCountOf<Node>, "The number of handles held, this one included.")
        .def(
            "registerEditor", [](Node& node, HostEditor* editor) { node.registerEditor(editor); }, py::arg("editor"),
            "Registers `editor` on both sides unless it is already registered. The editor\n"
            "receives callbacks as long as its Python object lives.")
        .def(
            "unregisterEditor", [](Node& node, HostEditor* editor) { node.unregisterEditor(editor); },
            py::arg("editor"), "Removes `editor` on both sides if it is registered.")
        .def("notifyConnectionChange", guarded<Node>(&Node::notifyConnectionChange), py::arg("type"), py::arg("a"),
             py::arg("b"), "Calls quorl_onConnectionChange on every editor, the output port first.")
        .def("notifyCompoundConnectionChange", guarded<Node>(&Node::notifyCompoundConnectionChange), py::arg("type"),
             py::arg("a"), py::arg("b"), "Calls quorl_onCompoundConnectionChange on every editor, an inner port first.")
        .def("notifyCompoundPortChange", guarded<Node>(&Node::notifyCompoundPortChange), py::arg("type"),
             py::arg("port"), "Calls quorl_onCompoundPortChange on every editor.")
        .def("notifyNodeChange", guarded<Node>(&Node::notifyNodeChange), py::arg("type"), py::arg("compound"),
             py::arg("node"), "Calls quorl_onNodeChange on every editor.")
        .def(
            "notifyMetadataChange",
            [](Node& node, EMetadataChangeType type, const MetadataMapping& metadata, const std::string& key) {
                // Unwraps the mapping to the Metadata behind it, since the library does not know
                // the Python-side type. read() is enough because an announcement changes nothing:
                // it tells editors about `key` without setting or removing it.
                callLibrary([&] { node.notifyMetadataChange(type, metadata.read(), key.c_str()); });
            },
            py::arg("type"), py::arg("metadata"), py::arg("key"),
            "Calls quorl_onMetadataChange on every editor; the library calls it itself for\n"
            "every change to metadata.")
        .def_property_readonly(
            "metadata", [](const AddRefWrapper<Node>& node) { return MetadataMapping(node); },
            "The node's own metadata, a mapping (see Metadata).")
        .def("__repr__",
             [](py::handle self) { return describe(self, quoted(text(self.cast<Node&>().getFullPathName()))); });
    // Receives the same `cls`, so what it defines lands on Node itself and is inherited by Python
    // subclasses.
    addPortOwnerDefaults<Node>(cls);
}

// add and remove are wrapped in guarded() because the compound is asked first and its onNodeAdd or
// onNodeRemove may raise. A refusal is not an error: it comes back as False. Membership is by
// identity, so a second node with an equal name is not contained; the test is `>= 0` because
// position 0 is a valid hit.
void bindNodeList(py::module_& module)
{
    auto cls = declared<NodeList, ListHandle<NodeList>>(module, "NodeList");
    cls.def("add", guarded(&NodeList::add), py::arg("node"),
            "Appends `node`, after asking the compound onNodeAdd; returns False if it refuses.")
        .def("remove", guarded(&NodeList::remove), py::arg("node"),
             "Removes the first entry identical to `node`, after asking the compound\n"
             "onNodeRemove, and detaches the node's ports from their peers. False if\n"
             "refused or the node is not listed.")
        .def("findNode", &NodeList::findNode, py::arg("node"),
             "Position of the first entry identical to `node`; -1 if none. A node a list\n"
             "removed keeps naming its compound; this tells whether it still stands there.")
        .def(
            "__contains__",
            [](const NodeList& list, const AddRefWrapper<Node>& node) { return list.findNode(node) >= 0; },
            py::arg("node"))
        .def_property_readonly("parentCompound", &NodeList::getParentCompound,
                               "The compound the list belongs to, None if none.")
        .def("__repr__", [](py::handle self) {
            // Shows the count and not the nodes, so the text stays short for large networks: a
            // list of three reads "of 3 nodes".
            return describe(self, "of " + std::to_string(self.cast<const NodeList&>().size()) + " nodes");
        });
    addSequenceAccess<NodeList>(cls, "node");
}

} // namespace

// Fixes what cannot be added later: the base object's holder, the class used for subclasses and
// the type setup. Methods follow in bindNodes().
void declareNodes(py::module_& module)
{
    py::class_<Node, AddRefWrapper<Node>, PythonNode>(
        module, "Node",
        "One node of a network: a name, a node type name, owning lists of inputs and\n"
        "outputs, the compound it sits in, the container it was made for and, for a\n"
        "compound node, the compound it owns. It is the owner its ports ask before\n"
        "every change (the base allows everything) and a notifier for editors.\n"
        "Derive from it to refuse changes or supply default values.",
        py::custom_type_setup(&keepSubclassInstances<Node>));
    // The holder is ListHandle and not AddRefWrapper: a list is part of its compound, so a Python
    // reference to the list has to keep the compound alive.
    py::class_<NodeList, ListHandle<NodeList>>(
        module, "NodeList",
        "The ordered nodes of one compound. It holds each node, keeps their parent\n"
        "compound in step with its own and asks that compound before a node joins or\n"
        "leaves. A Python object of a compound's list keeps the compound alive.");
}

// Call after declareNodes(), when both classes exist. The methods refer to each other's types,
// such as NodeList.add taking a Node, and pybind11 can then show those types by their Python
// names.
void bindNodes(py::module_& module)
{
    bindNode(module);
    bindNodeList(module);
}

} // namespace QuorlPython
