// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "HookErrors.h"

#include <quorl/Container.h>
#include <quorl/Node.h>
#include <quorl/NodeDefinition.h>
#include <quorl/Runtime.h>
#include <quorl/StatusStr.h>

#include <string>

namespace QuorlPython {

using namespace Quorl;

namespace {

/// A port template as Python holds it: a value with texts of its own, since
/// the library's templates point into the definition that owns them.
struct PortTemplateValue {
    // The defaults describe an input with every text empty, the same value that getPortTemplate
    // gives for an index out of range.
    PortIOType direction = kPortInput;
    std::string name;
    std::string dataType;
    std::string defaultValue;

    // Lends pointers into this object's strings, so the result is valid only while this value
    // lives and its texts stay unchanged. Use it within a single call, as addPortTemplate does.
    // The braces fill PortTemplate by position, so the order has to follow its fields.
    PortTemplate view() const { return {direction, name.c_str(), dataType.c_str(), defaultValue.c_str()}; }

    // Compares contents, so two values read separately from the same template are equal although
    // they are different Python objects.
    bool operator==(const PortTemplateValue& other) const
    {
        return direction == other.direction && name == other.name && dataType == other.dataType &&
               defaultValue == other.defaultValue;
    }
};

// Reads and sets one text of a port template; the library takes it as a C string.
auto textOf(std::string PortTemplateValue::*member)
{
    // One function serves the name, dataType and defaultValue properties: the member pointer is
    // captured and applied to the port at each access. The text is returned as a copy.
    return [member](const PortTemplateValue& port) { return port.*member; };
}
auto setText(std::string PortTemplateValue::*member)
{
    // checkedText is applied here as well as in the constructor binding, so a text assigned later
    // has to meet the same condition as one given at creation.
    return [member](PortTemplateValue& port, const std::string& text) { port.*member = checkedText(text); };
}

// The opposite of view(): each C string is copied into a std::string, so the result stays valid
// after the definition changes or goes away. The three pointers must not be null, because a
// std::string cannot be built from one.
PortTemplateValue valueOf(const PortTemplate& port)
{
    return {port.direction, port.name, port.dataType, port.defaultValue};
}

// Each call builds a new list of copies. Appending to it or editing an element changes nothing in
// the definition; addPortTemplate is the way to do that.
py::list templatesOf(const NodeDefinition& definition)
{
    return indexedList(definition.getNumberOfPortTemplates(),
                       [&](int index) { return valueOf(definition.getPortTemplate(index)); });
}

// Reports failure as a value: Python gets the status and the node side by side and has to look at
// the status, since an error status by itself raises nothing here. A null `container` or `name` is
// passed on as it is.
py::tuple createNode(const NodeDefinition& definition, Runtime& runtime, Container* container, const char* name)
{
    // Starts empty and is filled by the library through the last argument. It holds the node until
    // the tuple has its own handle, and casts to None if it is still empty.
    AddRefWrapper<Node> node;
    const StatusStr status = callLibrary([&] { return definition.createNode(runtime, container, name, node); });
    return py::make_tuple(status, node);
}

void bindPortTemplate(py::module_& module)
{
    declared<PortTemplateValue>(module, "PortTemplate")
        .def(py::init([](PortIOType direction, std::string name, std::string dataType, std::string defaultValue) {
                 // The fields are filled by position, in the order of the struct. Each text passes
                 // through checkedText before a value exists, so a refused text leaves no
                 // half-made template behind.
                 return PortTemplateValue{direction, checkedText(name), checkedText(dataType),
                                          checkedText(defaultValue)};
             }),
             py::arg("direction"), py::arg("name"), py::arg("dataType") = "", py::arg("defaultValue") = "",
             "A template of the port `name` in `direction`.")
        .def_readwrite("direction", &PortTemplateValue::direction, "kPortInput for an input, else an output.")
        .def_property("name", textOf(&PortTemplateValue::name), setText(&PortTemplateValue::name), "The port's name.")
        .def_property("dataType", textOf(&PortTemplateValue::dataType), setText(&PortTemplateValue::dataType),
                      "The name of the port's data type; '' for none.")
        .def_property("defaultValue", textOf(&PortTemplateValue::defaultValue),
                      setText(&PortTemplateValue::defaultValue), "The port's default value; '' for none.")
        .def("__eq__", &PortTemplateValue::operator==)
        .def("__repr__", [](const PortTemplateValue& port) {
            // Just kPortInput is shown as input and any other direction as output, matching what
            // the `direction` property documents.
            return "<quorl.PortTemplate " + std::string(port.direction == kPortInput ? "input " : "output ") +
                   quoted(port.name) + " of type " + quoted(port.dataType) + ">";
        });
}

} // namespace

// Makes both classes before methods are added, so bindNodeDefinition() has to run later.
// PortTemplate is a plain value that Python owns outright, whereas NodeDefinition is held by
// AddRefWrapper and shares the library's reference count.
void declareNodeDefinition(py::module_& module)
{
    py::class_<PortTemplateValue>(module, "PortTemplate",
                                  "One port that nodes of a kind are made with: its direction, its name, the\n"
                                  "name of one of the runtime's port data types ('' for none) and its default\n"
                                  "value ('' for none).");
    // The holder is part of the registration: bindNodeDefinition() has to name the same
    // AddRefWrapper when it fetches this class.
    py::class_<NodeDefinition, AddRefWrapper<NodeDefinition>>(
        module, "NodeDefinition",
        "One kind of node that a runtime offers, an entry of a node library: a name\n"
        "and the templates of the ports its nodes have, in order.");
}

void bindNodeDefinition(py::module_& module)
{
    // Adds the members of PortTemplate, the type that addPortTemplate takes and that
    // getPortTemplate and portTemplates return.
    bindPortTemplate(module);
    // Names are taken as `const char*` so that None reaches the library as a null pointer.
    // addPortsTo is wrapped in guarded() because it puts each port to the node's
    // onPortListPortAdded, which may be a Python override; createNode goes through callLibrary for
    // its library call.
    declared<NodeDefinition, AddRefWrapper<NodeDefinition>>(module, "NodeDefinition")
        .def(py::init([](const char* name) { return NodeDefinition::createNew(name); }), py::arg("name") = nullptr,
             "A definition named `name` (None gives the empty name), without port templates.")
        .def_static("createNew", &NodeDefinition::createNew, py::arg("name") = nullptr,
                    "A new definition named `name`, without port templates.")
        .def_property_readonly(
            "name", [](const NodeDefinition& definition) { return definition.getName(); }, "The kind's name.")
        .def(
            "addPortTemplate",
            [](NodeDefinition& definition, const PortTemplateValue& port) {
                // view() points into the strings of `port`, which the caller keeps alive during
                // the call. The library makes its own copy, so editing `port` later does not alter
                // the definition.
                return definition.addPortTemplate(port.view());
            },
            py::arg("port"), "Appends a copy of `port` to the port templates.")
        .def("getNumberOfPortTemplates", &NodeDefinition::getNumberOfPortTemplates,
             "How many port templates there are.")
        .def(
            "getPortTemplate",
            [](const NodeDefinition& definition, int index) { return valueOf(definition.getPortTemplate(index)); },
            py::arg("index"), "The template at `index`; out of range, an input with every text ''.")
        .def_property_readonly("portTemplates", &templatesOf, "The port templates in order.")
        .def("addPortsTo", guarded(&NodeDefinition::addPortsTo), py::arg("node"), py::arg("runtime"),
             "Adds a port for each template to `node`, with the data type the runtime has\n"
             "under the template's type name and the template's default value. Each port,\n"
             "already carrying both, is put to the node's onPortListPortAdded (no other hook\n"
             "is asked). An unknown data type adds nothing; a refused port stops there, the\n"
             "ports before it staying added. Returns a StatusStr that says which.")
        .def("createNode", &createNode, py::arg("runtime"), py::arg("container") = nullptr, py::arg("name") = nullptr,
             "A new plain node of this kind, named `name` (the definition's name when None),\n"
             "with the definition's name as node type name and its ports. Returns\n"
             "(status, node): node is None when status is an error.")
        .def("__repr__",
             [](py::handle self) { return describe(self, quoted(self.cast<const NodeDefinition&>().getName())); });
}

} // namespace QuorlPython
