// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "ContainerRegistry.h"
#include "HookErrors.h"

#include <quorl/Compound.h>
#include <quorl/Container.h>
#include <quorl/NetworkClipboard.h>
#include <quorl/NetworkFactory.h>
#include <quorl/NetworkReader.h>
#include <quorl/NetworkWriter.h>
#include <quorl/Node.h>
#include <quorl/PortDataType.h>
#include <quorl/StatusStr.h>

#include <sstream>
#include <string>

namespace QuorlPython {

using namespace Quorl;

namespace {

/// A NetworkFactory implemented in Python: the reader's requests go to the
/// subclass's overrides. One that raises refuses, and the load fails.
class PythonNetworkFactory : public NetworkFactory {
public:
    using NetworkFactory::NetworkFactory;

    // The empty AddRefWrapper passed on is the answer for an override that raises: the reader
    // takes no object as a refusal, the same as None returned from Python.
    AddRefWrapper<Node> createNode(const char* name, const char* typeName) override
    {
        // The default names its class, NetworkFactory::createNode, which switches virtual dispatch
        // off. A plain createNode(name, typeName) would come back to this method and recurse
        // without end.
        return askOverride(
            self(), "createNode", AddRefWrapper<Node>(), [&] { return NetworkFactory::createNode(name, typeName); },
            name, typeName);
    }

    AddRefWrapper<Compound> createCompound(const AddRefWrapper<Node>& owner) override
    {
        return askOverride(
            self(), "createCompound", AddRefWrapper<Compound>(), [&] { return NetworkFactory::createCompound(owner); },
            owner);
    }

    AddRefWrapper<PortDataType> findDataType(const char* name) override
    {
        return askOverride(
            self(), "findDataType", AddRefWrapper<PortDataType>(), [&] { return NetworkFactory::findDataType(name); },
            name);
    }

private:
    const NetworkFactory* self() const { return this; }
};

// The status is returned beside the root and not raised. root starts null, so a read that sets
// nothing gives (error, None) without a test of status here.
py::tuple readText(const std::string& text, NetworkFactory* factory)
{
    std::istringstream in(text);
    // Used when Python passes no factory. It has no container and so no runtime to look data types
    // up in: findDataType makes one new data type per name, and a host that wants its own types
    // has to pass a factory.
    NetworkFactory plain(nullptr);
    AddRefWrapper<Node> root;
    const StatusStr status = callLibrary([&] { return NetworkReader::read(in, factory ? *factory : plain, &root); });
    return py::make_tuple(status, root);
}

// path cannot be null here: bindFormat marks the argument none(false), so pybind11 answers None
// with a TypeError before the call.
py::tuple readFile(const char* path, NetworkFactory* factory)
{
    NetworkFactory plain(nullptr);
    AddRefWrapper<Node> root;
    const StatusStr status =
        callLibrary([&] { return NetworkReader::readFile(path, factory ? *factory : plain, &root); });
    return py::make_tuple(status, root);
}

py::tuple writeText(const AddRefWrapper<Node>& root, NetworkWriter::Layout layout)
{
    std::ostringstream out;
    const StatusStr status = callLibrary([&] { return NetworkWriter::write(root, out, layout); });
    // A write that fails midway can leave part of the text in out. It is dropped here, so Python
    // gets either the whole text or ''.
    return py::make_tuple(status, !status ? std::string() : out.str());
}

// paste's (status, pasted nodes, outside connections made, dropped).
py::tuple pasteText(const std::string& text, const AddRefWrapper<Compound>& target, NetworkFactory* factory, int flags)
{
    NetworkFactory plain(nullptr);
    std::vector<AddRefWrapper<Node>> pasted;
    NetworkClipboard::PasteReport report;
    const StatusStr status = callLibrary(
        [&] { return NetworkClipboard::paste(text, target, factory ? *factory : plain, &pasted, flags, &report); });
    // The last two items are both counts, made before dropped: callers unpack the tuple by
    // position, so swapping them would raise no error and give wrong numbers. The vector becomes a
    // new Python list.
    return py::make_tuple(status, pasted, report.outsideConnectionsMade, report.outsideConnectionsDropped);
}

// nodes is a vector made from the Python sequence for this call, so the caller's list is not
// changed; the copies come back in a list of their own.
py::tuple duplicateNodes(const std::vector<AddRefWrapper<Node>>& nodes, NetworkFactory* factory)
{
    NetworkFactory plain(nullptr);
    std::vector<AddRefWrapper<Node>> copies;
    const StatusStr status =
        callLibrary([&] { return NetworkClipboard::duplicate(nodes, factory ? *factory : plain, &copies); });
    return py::make_tuple(status, copies);
}

} // namespace

// Of these classes only NetworkFactory is set up for subclassing, through PythonNetworkFactory.
// NetworkReader, NetworkClipboard and NetworkWriter get static functions and constants in
// bindFormat and no constructor, so Python uses them as namespaces.
void declareFormat(py::module_& module)
{
    py::class_<NetworkFactory, PythonNetworkFactory>(
        module, "NetworkFactory",
        "Makes the objects of a network that NetworkReader loads, so that a host gets\n"
        "its own subclasses of Node and Compound and the data types of its document's\n"
        "runtime. Derive from it and override createNode, createCompound or\n"
        "findDataType; None from one of them refuses, and the load fails.");
    py::class_<NetworkReader>(module, "NetworkReader",
                              "Loads a network saved by NetworkWriter into fresh objects made by a factory;\n"
                              "the owners of the new objects are asked about every port, node and\n"
                              "connection, and a refusal fails the load.");
    py::class_<NetworkClipboard>(module, "NetworkClipboard",
                                 "Copy, paste and duplicate of nodes through a text fragment of the network\n"
                                 "file format, with the connections among them and, by path, to the rest.");
    py::class_<NetworkWriter>(module, "NetworkWriter",
                              "Saves a network as JSON text that NetworkReader loads back: the same\n"
                              "network always gives the same text.");
}

void bindFormat(py::module_& module)
{
    // The constructor takes a raw Container pointer, and keep_alive<1, 2> makes the factory's
    // Python object (1) hold the container's (2) for as long as it lives. Without it the container
    // could be collected while the factory still points to it. With None there is nothing to hold.
    declared<NetworkFactory, PythonNetworkFactory>(module, "NetworkFactory")
        .def(py::init<Container*>(), py::arg("container") = nullptr, py::keep_alive<1, 2>(),
             "A factory for networks of `container` (may be None).")
        .def_property_readonly(
            "container", [](const NetworkFactory& factory) { return livePythonContainer(factory.getContainer()); },
            "The container given at construction.")
        .def("createNode", &NetworkFactory::createNode, py::arg("name"), py::arg("typeName"),
             "A new node without ports or compound. Default: a plain Node made for the\n"
             "container and named `name`.")
        .def("createCompound", &NetworkFactory::createCompound, py::arg("owner"),
             "A new empty compound that `owner` owns. Default: a plain Compound.")
        .def("findDataType", guarded(&NetworkFactory::findDataType), py::arg("name").none(false),
             "The data type named `name`. Default: the container's runtime's; without one,\n"
             "one new data type per name.");
    declared<NetworkReader>(module, "NetworkReader")
        .def_static("read", &readText, py::arg("text"), py::arg("factory") = nullptr,
                    "Reads one network from `text`. Returns (status, root): root is None when\n"
                    "status is an error, which names the place in the text and what was wrong.")
        .def_static("readFile", &readFile, py::arg("path").none(false), py::arg("factory") = nullptr,
                    "read() on the file at `path`; messages start with the path.");
    // Both constants are read-only on the class. kKeepOutsideConnections is converted to int to
    // fit paste's flags argument; pasting with flags left at 0 leaves that flag off.
    declared<NetworkClipboard>(module, "NetworkClipboard")
        .def_property_readonly_static("kKeepOutsideConnections",
                                      [](const py::object&) { return int(NetworkClipboard::kKeepOutsideConnections); })
        .def_property_readonly_static("kDuplicateOffset",
                                      [](const py::object&) { return NetworkClipboard::kDuplicateOffset; })
        .def_static("copy", &NetworkClipboard::copy, py::arg("nodes"),
                    "The fragment of `nodes`, nodes of one compound; '' for none, nodes of two\n"
                    "compounds, or nodes the file format cannot hold.")
        .def_static("paste", &pasteText, py::arg("text"), py::arg("target"), py::arg("factory") = nullptr,
                    py::arg("flags") = 0,
                    "Makes the fragment's nodes in `target`, all or nothing. Returns (status,\n"
                    "pasted nodes, outside connections made, outside connections dropped).")
        .def_static("duplicate", &duplicateNodes, py::arg("nodes"), py::arg("factory") = nullptr,
                    "Copies `nodes` into their own compound, outside connections kept and\n"
                    "'ui:position' moved by kDuplicateOffset. Returns (status, copies).");
    auto writer = declared<NetworkWriter>(module, "NetworkWriter");
    // Layout has to be registered before write and writeFile below are defined: pybind11 converts
    // their default, kIndented, to a Python object at that moment, and for an unregistered type
    // the import would fail. The values are exported into NetworkWriter, so NetworkWriter.kCompact
    // works as well as NetworkWriter.Layout.kCompact.
    py::enum_<NetworkWriter::Layout>(writer, "Layout", "How the text is laid out; both read back the same.")
        .value("kIndented", NetworkWriter::kIndented, "Indented, a line for each key of a node: for diffs.")
        .value("kCompact", NetworkWriter::kCompact, "No spaces or line breaks but the last: the smallest file.")
        .export_values();
    writer
        .def_static("write", &writeText, py::arg("root"), py::arg("layout") = NetworkWriter::kIndented,
                    "Returns (status, text): the network of `root` as text, or '' with an error for\n"
                    "None or a network the format cannot hold.")
        .def_static(
            "writeFile",
            [](const AddRefWrapper<Node>& root, const char* path, NetworkWriter::Layout layout) {
                // Only the status comes back, not a tuple as from write, since the text goes to
                // the file.
                return callLibrary([&] { return NetworkWriter::writeFile(root, path, layout); });
            },
            py::arg("root"), py::arg("path").none(false), py::arg("layout") = NetworkWriter::kIndented,
            "write() into the file at `path`, replacing it only when everything was written.");
}

} // namespace QuorlPython
