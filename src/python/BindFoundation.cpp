// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"

#include <quorl/PropertyList.h>
#include <quorl/StatusStr.h>

#include <string>

namespace QuorlPython {

using namespace Quorl;

// Shared by the __repr__ methods of several classes. The class name is read from the object and
// not fixed, so a Python subclass shows its own name: a NetworkChange with the label "x" gives
// <quorl.NetworkChange x>.
std::string describe(py::handle self, const std::string& label)
{
    const std::string kind = py::str(py::type::handle_of(self).attr("__name__"));
    return "<quorl." + kind + " " + label + ">";
}

namespace {

void bindStatusStr(py::module_& module)
{
    // The library's test is operator!, true for an error, so success is written !(!status). An
    // error may have an empty text: StatusStr('') is false although its errorString equals that of
    // a success, so callers test the truth value and not the text.
    declared<StatusStr>(module, "StatusStr")
        .def(py::init<>(), "Success.")
        .def(py::init<const char*>(), py::arg("text"), "An error with a copy of `text`, or success when it is None.")
        .def("__bool__", [](const StatusStr& status) { return !(!status); })
        .def_property_readonly(
            "ok", [](const StatusStr& status) { return !(!status); }, "True on success.")
        .def("getErrorString", &StatusStr::getErrorString, "The error text; the empty text on success.")
        .def_property_readonly("errorString", &StatusStr::getErrorString, "The error text; empty on success.")
        .def("setErrorString", &StatusStr::setErrorString, py::arg("text"),
             "An error with a copy of `text`, or success when it is None.")
        .def("clearError", &StatusStr::clearError, "Success.")
        .def("__repr__", [](const StatusStr& status) {
            // The choice rests on the status, so an error with an empty text still shows as an
            // error.
            return !status ? "<quorl.StatusStr error " + quoted(status.getErrorString()) + ">"
                           : std::string("<quorl.StatusStr ok>");
        });
}

// Pairs are listed by position, so duplicates show: after adding (a, 1) and (a, 2), pairs holds
// both, while getStringPairValue('a') gives '1'. make_tuple turns the library's pointers into
// Python strings at once, so nothing points into the list afterwards.
py::list pairsOf(const PropertyList& list)
{
    return indexedList(list.getNumberOfPairs(), [&](int index) {
        const char* key = nullptr;
        const char* value = nullptr;
        list.getStringPairAt(index, &key, &value);
        return py::make_tuple(key, value);
    });
}

// Children are handed out as copies: the library's pointers into a list go
// stale when the list grows, and a Python object must not.
py::list childrenOf(PropertyList& list)
{
    return indexedList(list.getNumberOfChildList(), [&](int index) {
        const char* name = nullptr;
        PropertyList* child = nullptr;
        list.getChildListAt(index, &name, &child);
        return py::make_tuple(name, PropertyList(*child));
    });
}

void bindPropertyList(py::module_& module)
{
    // A PropertyList holds no Python objects, so __copy__ and __deepcopy__ do the same;
    // copy.deepcopy passes a memo, which is accepted and ignored.
    declared<PropertyList>(module, "PropertyList")
        .def(py::init<>(), "An empty list.")
        .def(py::init<const PropertyList&>(), py::arg("other"), "A deep copy of `other`.")
        .def("__copy__", [](const PropertyList& list) { return PropertyList(list); })
        .def(
            "__deepcopy__", [](const PropertyList& list, py::dict) { return PropertyList(list); }, py::arg("memo"))
        .def("addStringPair", &PropertyList::addStringPair, py::arg("key").none(false), py::arg("value").none(false),
             "Appends the pair; an existing pair with the same key stays as it is.")
        .def(
            "addChildList",
            [](PropertyList& list, const char* name, const PropertyList* contents) {
                // child points into the list and would go stale if the list grew, so it is filled
                // and copied before anything else is added.
                PropertyList* child = list.addChildList(name);
                if (contents)
                    *child = *contents;
                // Because this is a copy, changing the returned object leaves the stored child as
                // it was: fill contents first and then add it. A stored child cannot be changed
                // from Python later, short of removeAll and building the list again.
                return PropertyList(*child);
            },
            py::arg("name").none(false), py::arg("contents") = nullptr,
            "Appends a child list named `name` holding a copy of `contents` (empty if None);\n"
            "returns a copy of the stored child.")
        .def(
            "getChildList",
            [](PropertyList& list, const char* name) -> py::object {
                PropertyList* child = list.getChildList(name);
                return child ? py::cast(PropertyList(*child)) : py::none();
            },
            py::arg("name").none(false), "A copy of the first child named `name`, or None.")
        .def("getNumberOfChildList", &PropertyList::getNumberOfChildList, "How many child lists there are.")
        .def("getNumberOfPairs", &PropertyList::getNumberOfPairs, "How many pairs there are.")
        .def(
            "getStringPairValue",
            [](const PropertyList& list, const char* key) -> py::object {
                // Null means that no pair has the key; a key stored with an empty value gives ''.
                const char* value = list.getStringPairValue(key);
                return value ? py::str(value) : py::object(py::none());
            },
            py::arg("key").none(false), "The value of the first pair whose key equals `key`, or None.")
        .def_property_readonly("pairs", &pairsOf, "The (key, value) pairs in order.")
        .def_property_readonly("children", &childrenOf, "The (name, copy of the child list) pairs in order.")
        .def("removeAll", &PropertyList::removeAll, "Removes all pairs and children.")
        .def("__repr__", [](const PropertyList& list) {
            return "<quorl.PropertyList of " + std::to_string(list.getNumberOfPairs()) + " pairs, " +
                   std::to_string(list.getNumberOfChildList()) + " children>";
        });
}

} // namespace

void declareFoundation(py::module_& module)
{
    py::class_<StatusStr>(module, "StatusStr",
                          "Result of an operation that can fail with a message: success, or an error\n"
                          "with a text (an empty text is still an error). It is true on success, so\n"
                          "``if not status:`` tests for failure.");
    py::class_<PropertyList>(module, "PropertyList",
                             "A small value-type tree of texts: ordered key/value pairs and ordered named\n"
                             "child lists. Duplicates are kept; lookups find the first match. In Python\n"
                             "every PropertyList is a value of its own: children are added and handed\n"
                             "out as deep copies.");
}

// declareFoundation has to come first: declared takes up the classes registered there.
void bindFoundation(py::module_& module)
{
    bindStatusStr(module);
    bindPropertyList(module);
}

} // namespace QuorlPython
