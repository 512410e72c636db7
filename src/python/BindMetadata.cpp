// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#include "Bindings.h"
#include "HookErrors.h"
#include "MetadataMapping.h"

#include <quorl/Compound.h>
#include <quorl/HostEditor.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/Port.h>

#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuorlPython {

using namespace Quorl;

// A default mapping belongs to nothing and keeps its values in a Metadata of its own. When m_node,
// m_port or m_compound is set instead, each access asks that owner for its metadata again, so
// Python works on the live map and not on a copy. m_detached is a shared pointer: whoever copies
// it sees the same values.
MetadataMapping::MetadataMapping() : m_detached(std::make_shared<Metadata>()) {}

// Makes a mapping that no longer depends on the reference passed in. With an owner, later accesses
// go through the owner; without one, the values are copied into the Metadata that the constructor
// made.
MetadataMapping MetadataMapping::of(const Metadata& metadata)
{
    MetadataMapping mapping;
    mapping.m_node = metadata.getNode();
    mapping.m_port = metadata.getPort();
    mapping.m_compound = metadata.getCompound();
    // An owned mapping drops its private Metadata, so m_detached is null from here on. That is why
    // read() and write() have to test the three owners before they dereference it.
    if (mapping.m_node || mapping.m_port || mapping.m_compound)
        mapping.m_detached.reset();
    else
        *mapping.m_detached = metadata;
    return mapping;
}

// The owners are tested in the same order as in write() and owner(). Keep the three in step, or
// Python could read one map, change another and be told of a third.
const Metadata& MetadataMapping::read() const
{
    // std::as_const selects the const overload of metadata(); a plain call through m_node would
    // select the one that write() uses for changes.
    if (m_node)
        return std::as_const(*m_node).metadata();
    if (m_port)
        return std::as_const(*m_port).metadata();
    if (m_compound)
        return std::as_const(*m_compound).metadata();
    return *m_detached;
}

// Const because the change goes to the Metadata behind the pointer, not to the mapping. The
// bindings can therefore take `const MetadataMapping&` even where they set or remove keys.
Metadata& MetadataMapping::write() const
{
    if (m_node)
        return m_node->metadata();
    if (m_port)
        return m_port->metadata();
    if (m_compound)
        return m_compound->metadata();
    return *m_detached;
}

// None comes back in just the case where read() falls through to m_detached.
py::object MetadataMapping::owner() const
{
    if (m_node)
        return py::cast(m_node);
    if (m_port)
        return py::cast(m_port);
    if (m_compound)
        return py::cast(m_compound);
    return py::none();
}

namespace {

// Python values as metadata kinds. bool comes before int, which it derives from.
MetadataValue toValue(py::handle value)
{
    if (py::isinstance<py::bool_>(value))
        return MetadataValue::boolean(value.cast<bool>());
    if (py::isinstance<py::int_>(value)) {
        int overflow = 0;
        // On overflow this returns -1 with `overflow` nonzero and sets no Python error, so the
        // flag has to be tested and the error raised by hand. 2**63 - 1 passes, 2**63 raises
        // OverflowError, and a real -1 passes because its flag is 0.
        const long long integer = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
        if (overflow != 0) {
            PyErr_SetString(PyExc_OverflowError, "metadata integers are 64-bit");
            throw py::error_already_set();
        }
        return MetadataValue::integer(integer);
    }
    if (py::isinstance<py::float_>(value))
        return MetadataValue::number(value.cast<double>());
    if (py::isinstance<py::str>(value)) {
        const std::string text = value.cast<std::string>();
        // The text goes on as a C string, so "a\0b" would be stored as "a"; it is refused rather
        // than cut.
        if (text.find('\0') != std::string::npos)
            throw py::value_error("a metadata text cannot hold NUL");
        return MetadataValue::text(text.c_str());
    }
    if (py::isinstance<py::tuple>(value) || py::isinstance<py::list>(value)) {
        std::vector<double> numbers;
        for (py::handle item : value) {
            // bool is tested here again because True would otherwise pass as an int and become
            // 1.0. [1, 2.5] gives 1.0 and 2.5, [1, True] raises TypeError, and an empty list gives
            // an empty sequence of numbers.
            if (py::isinstance<py::bool_>(item) ||
                !(py::isinstance<py::float_>(item) || py::isinstance<py::int_>(item)))
                throw py::type_error("a list of metadata numbers holds only floats and ints");
            numbers.push_back(item.cast<double>());
        }
        return MetadataValue::numbers(std::move(numbers));
    }
    throw py::type_error("metadata values are str, float, int, bool, or a tuple or list of floats");
}

// The reverse of toValue(), except that a list comes back as a tuple and its ints as floats: [1,
// 2] is read as (1.0, 2.0). A tuple cannot be edited in place, so no one can expect such an edit
// to reach the metadata.
py::object toPython(const MetadataValue& value)
{
    switch (value.kind()) {
    case MetadataValue::kText:
        return py::str(value.asText());
    case MetadataValue::kNumber:
        return py::float_(value.asNumber());
    case MetadataValue::kInteger:
        return py::int_(value.asInteger());
    case MetadataValue::kBoolean:
        return py::bool_(value.asBoolean());
    case MetadataValue::kNumbers:
        // Leaves the switch instead of returning, so the tuple code below also ends the function
        // on the path the compiler sees after the switch.
        break;
    }
    py::tuple numbers(value.asNumbers().size());
    for (std::size_t index = 0; index < value.asNumbers().size(); ++index)
        numbers[index] = py::float_(value.asNumbers()[index]);
    return std::move(numbers);
}

// Gives the key back unchanged or raises KeyError. Lookups use c_str(), which would cut "a\0b" to
// "a" and so find or change a different entry.
std::string keyText(const std::string& key)
{
    if (key.find('\0') != std::string::npos)
        throw py::key_error("a metadata key cannot hold NUL");
    return key;
}

// The result refers to a value held by the metadata, so a caller has to convert it or let it go
// before changing the map.
const MetadataValue& valueAt(const MetadataMapping& mapping, const std::string& key)
{
    const MetadataValue* value = mapping.read().get(keyText(key).c_str());
    if (!value)
        throw py::key_error(key);
    return *value;
}

// Builds a finished list with converted values, so later changes to the metadata do not show in
// it. get() is dereferenced without a test because each key was just listed by the same map.
py::list itemsOf(const MetadataMapping& mapping)
{
    py::list items;
    const Metadata& metadata = mapping.read();
    for (const std::string& key : metadata.keys())
        items.append(py::make_tuple(key, toPython(*metadata.get(key.c_str()))));
    return items;
}

} // namespace

// Creates the Python types without methods. bindMetadata() fetches the class again under the same
// name, so this has to run first; declaring types ahead also lets pybind11 write Python names into
// method signatures.
void declareMetadata(py::module_& module)
{
    py::enum_<EMetadataChangeType>(module, "EMetadataChangeType", "Kinds of metadata change.", py::arithmetic())
        .value("kMetadataSet", kMetadataSet)
        .value("kMetadataRemoved", kMetadataRemoved)
        .export_values();
    py::class_<MetadataMapping>(module, "Metadata",
                                "The metadata of a node, a port or a compound, as a mapping from key texts to\n"
                                "values: str, float, int, bool, or a tuple of floats (a list of numbers is\n"
                                "taken too). Keys are kept in byte order. Setting an empty key, NaN or an\n"
                                "infinity raises ValueError, another type TypeError; every change is\n"
                                "announced to the editors of the node concerned. Metadata() makes a map\n"
                                "that belongs to nothing.");
}

void bindMetadata(py::module_& module)
{
    declared<MetadataMapping>(module, "Metadata")
        .def(py::init<>())
        .def("__len__", [](const MetadataMapping& mapping) { return mapping.read().size(); })
        .def(
            "__contains__",
            [](const MetadataMapping& mapping, py::object key) {
                // The parameter is a plain object so that `3 in metadata` is False, as with a
                // dict, and not a TypeError. A key with NUL is likewise just absent here, while
                // __getitem__ raises KeyError for it.
                if (!py::isinstance<py::str>(key))
                    return false;
                const std::string text = key.cast<std::string>();
                return text.find('\0') == std::string::npos && mapping.read().get(text.c_str()) != nullptr;
            },
            py::arg("key"))
        .def(
            "__getitem__",
            [](const MetadataMapping& mapping, const std::string& key) -> py::object {
                return toPython(valueAt(mapping, key));
            },
            py::arg("key"))
        .def(
            "__setitem__",
            [](const MetadataMapping& mapping, const std::string& key, py::object value) {
                // Converting first means that an unsupported value raises before the map or an
                // editor is touched. When set() then returns false, isValidKey() picks the
                // message: a bad key is named alone, and a good key means that the value was NaN
                // or infinite.
                const MetadataValue converted = toValue(value);
                // Editors hear of the change; what they raise is raised here.
                if (!callLibrary([&] { return mapping.write().set(keyText(key).c_str(), converted); }))
                    throw py::value_error("metadata refuses the key " + quoted(key) +
                                          (Metadata::isValidKey(key.c_str()) ? " with a NaN or infinite value" : ""));
            },
            py::arg("key"), py::arg("value"))
        .def(
            "__delitem__",
            [](const MetadataMapping& mapping, const std::string& key) {
                // Called for its KeyError alone: the result of remove() below is not looked at, so
                // a missing key has to be caught here. It also rules out NUL, which is why the
                // next line can use c_str() directly.
                valueAt(mapping, key);
                callLibrary([&] { return mapping.write().remove(key.c_str()); });
            },
            py::arg("key"))
        .def("__iter__", [](const MetadataMapping& mapping) { return py::iter(py::cast(mapping.read().keys())); })
        .def(
            "keys", [](const MetadataMapping& mapping) { return mapping.read().keys(); }, "The keys in byte order.")
        .def(
            "values",
            [](const MetadataMapping& mapping) {
                py::list values;
                for (py::handle item : itemsOf(mapping))
                    values.append(item.cast<py::tuple>()[1]);
                return values;
            },
            "The values, in the order of their keys.")
        .def("items", &itemsOf, "(key, value) pairs in key order.")
        .def(
            "get",
            [](const MetadataMapping& mapping, const std::string& key, py::object fallback) {
                const MetadataValue* value = mapping.read().get(keyText(key).c_str());
                return value ? toPython(*value) : fallback;
            },
            py::arg("key"), py::arg("default") = py::none(), "The value under `key`, or `default`.")
        .def(
            "pop",
            [](const MetadataMapping& mapping, const std::string& key, py::args fallback) -> py::object {
                // The default arrives as py::args so that leaving it out differs from giving None:
                // pop("k") raises for an absent key, pop("k", None) returns None.
                const MetadataValue* value = mapping.read().get(keyText(key).c_str());
                if (!value) {
                    if (fallback.empty())
                        throw py::key_error(key);
                    return fallback[0];
                }
                // Converted before the removal, since `value` points at the entry that remove()
                // takes away.
                py::object popped = toPython(*value);
                callLibrary([&] { return mapping.write().remove(key.c_str()); });
                return popped;
            },
            py::arg("key"), "Removes `key` and gives its value; the default given, or KeyError, when absent.")
        .def(
            "popitem",
            [](const MetadataMapping& mapping) {
                const std::vector<std::string> keys = mapping.read().keys();
                if (keys.empty())
                    throw py::key_error("the metadata is empty");
                // The pair is complete before its entry goes. With the keys "B", "a" and "b", byte
                // order puts "B" first, so "b" is taken.
                py::tuple item = py::make_tuple(keys.back(), toPython(*mapping.read().get(keys.back().c_str())));
                callLibrary([&] { return mapping.write().remove(keys.back().c_str()); });
                return item;
            },
            "Removes the last key in byte order and gives (key, value).")
        .def(
            "clear",
            [](const MetadataMapping& mapping) {
                // Removes key by key so that editors hear of each one. If an editor raises, the
                // loop ends there and the keys not yet reached stay.
                for (const std::string& key : mapping.read().keys())
                    callLibrary([&] { return mapping.write().remove(key.c_str()); });
            },
            "Removes every key, each removal announced.")
        .def(
            "update",
            [](py::object self, py::object other, py::kwargs values) {
                // As in dict.update, a `keys` attribute marks a mapping, and anything else is
                // iterated as pairs. Another Metadata takes the first way, and its items() is a
                // finished list, so updating a mapping from itself is not disturbed by the
                // changes.
                py::object items = py::hasattr(other, "keys") ? other.attr("items")() : other;
                // Goes through the Python-level __setitem__, so each value gets the same
                // conversion and checks, and a subclass's override is used. An error part way
                // leaves the earlier keys set.
                for (py::handle item : py::iter(items))
                    self.attr("__setitem__")(item.cast<py::tuple>()[0], item.cast<py::tuple>()[1]);
                // Keywords come last and win: update({"a": 1}, a=2) leaves 2.
                for (const auto& value : values)
                    self.attr("__setitem__")(value.first, value.second);
            },
            py::arg("other") = py::tuple(), "Sets every key of `other` (a mapping or pairs) and of the keywords.")
        .def(
            "setdefault",
            [](py::object self, const std::string& key, py::object fallback) -> py::object {
                if (!self.attr("__contains__")(key).cast<bool>())
                    self.attr("__setitem__")(key, fallback);
                // Read back rather than returning `fallback`, so the caller sees the stored form:
                // a default of [1, 2] is returned as (1.0, 2.0).
                return self.attr("__getitem__")(key);
            },
            py::arg("key"), py::arg("default") = py::none(), "The value of `key`, set to `default` first when absent.")
        .def(
            "__eq__",
            [](const MetadataMapping& mapping, py::object other) -> py::object {
                // NotImplemented lets Python ask the other operand and then fall back to identity,
                // so comparing with an unrelated type gives False and no error.
                if (!py::isinstance<py::dict>(other) && !py::isinstance<MetadataMapping>(other))
                    return py::reinterpret_borrow<py::object>(Py_NotImplemented);
                // Compared as dicts, so order does not count and values follow Python's rules: 1
                // equals 1.0, but a dict holding the list [1.0] differs from metadata holding
                // (1.0,).
                return py::bool_(py::dict(itemsOf(mapping)).equal(py::dict(other.attr("items")())));
            },
            py::arg("other"))
        .def_property_readonly("owner", &MetadataMapping::owner,
                               "The node, port or compound this metadata belongs to; None for a Metadata().")
        .def("__repr__", [](py::handle self) {
            return describe(self, py::repr(py::dict(itemsOf(self.cast<const MetadataMapping&>()))));
        });
}

} // namespace QuorlPython
