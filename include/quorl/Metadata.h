// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_METADATA_H
#define QUORL_METADATA_H

#include <quorl/AddRefWrapper.h>
#include <quorl/Export.h>

#include <string>
#include <vector>

namespace Quorl {

/// @addtogroup model
/// @{

class Compound;
class Node;
class Port;

/// One metadata value: a text (UTF-8), a number (double), a 64-bit integer, a
/// boolean, or a list of numbers (positions, sizes, colours). A value can hold
/// anything its constructor was given; Metadata::set refuses the ones that
/// isValid() rejects.
class QUORL_API MetadataValue {
public:
    /// The kinds a value can be.
    enum EKind : int {
        kText = 0,
        kNumber = 1,
        kInteger = 2,
        kBoolean = 3,
        kNumbers = 4,
    };

    /// The empty text.
    MetadataValue();
    /// A copy of `other`.
    MetadataValue(const MetadataValue& other);
    /// Takes `other`'s value; `other` is left the empty text.
    MetadataValue(MetadataValue&& other) noexcept;
    ~MetadataValue();
    /// Takes a copy of `other`'s value.
    MetadataValue& operator=(const MetadataValue& other);
    /// Exchanges the values.
    MetadataValue& operator=(MetadataValue&& other) noexcept;

    /// A text holding a copy of `text`; null gives the empty text.
    static MetadataValue text(const char* text);
    /// A number.
    static MetadataValue number(double number);
    /// A 64-bit integer.
    static MetadataValue integer(long long integer);
    /// A boolean.
    static MetadataValue boolean(bool boolean);
    /// A list of numbers, such as a position [x, y] or a colour [r, g, b].
    static MetadataValue numbers(std::vector<double> numbers);

    /// The kind of the value.
    EKind kind() const;
    /// True for a text.
    bool isText() const;
    /// True for a number.
    bool isNumber() const;
    /// True for an integer.
    bool isInteger() const;
    /// True for a boolean.
    bool isBoolean() const;
    /// True for a list of numbers.
    bool isNumbers() const;

    // Each accessor gives the value of its own kind, and "", 0, false or an
    // empty list for a value of another kind; nothing is converted between kinds.

    /// The text, "" for another kind; valid while this value lives and is not assigned to.
    const char* asText() const;
    /// The number, 0 for another kind (an integer included).
    double asNumber() const;
    /// The integer, 0 for another kind (a number included).
    long long asInteger() const;
    /// The boolean, false for another kind.
    bool asBoolean() const;
    /// The list of numbers, empty for another kind.
    const std::vector<double>& asNumbers() const;

    /// True when Metadata::set takes the value: a text that is well-formed
    /// UTF-8, a number or list of numbers with no NaN or infinity.
    bool isValid() const;

    /// Same kind and same value (numbers compare as doubles, so 0.0 == -0.0).
    bool operator==(const MetadataValue& other) const;
    /// Not operator==.
    bool operator!=(const MetadataValue& other) const;

private:
    struct Impl;
    // The record, or an empty text's for a moved-from value.
    const Impl& impl() const;

    Impl* m_impl;
};

/// The metadata of a node, a port or a compound: a map from key texts to
/// values, for an editor's layout (the "ui:" keys the documentation lists) and
/// any data of the host's own. Keys are kept in byte-wise order.
///
/// Node::metadata(), Port::metadata() and Compound::metadata() hand out the
/// object's own metadata, made at the first call. Each change to it (a set
/// that stores a different value, a remove that finds the key) is announced to
/// the editors registered on the node concerned (the node itself, a port's
/// parent node, a compound's owner node) through
/// HostEditor::quorl_onMetadataChange, and recorded by the EditJournal of the
/// network, if it has one, as a step "Set metadata" or "Remove metadata" (changes
/// of one key within one step fold into one). No owner hook is asked: metadata
/// is the host's own data, and the model's rules do not depend on it.
///
/// A copy is a plain map that belongs to nothing; assigning one to an object's
/// metadata makes the changes that turn it into the copy, each announced.
///
/// A node's position and a value of the host's own:
/// @snippet ReferenceSnippets.cpp metadata
class QUORL_API Metadata {
public:
    /// An empty map that belongs to nothing.
    Metadata();
    /// A copy of `other`'s entries that belongs to nothing.
    Metadata(const Metadata& other);
    ~Metadata();
    /// Makes the entries those of `other` by the sets and removes needed, each
    /// announced; this map keeps the object it belongs to.
    Metadata& operator=(const Metadata& other);

    /// Stores `value` under `key`. Returns false and changes nothing for a null
    /// or empty key, a key that is not well-formed UTF-8, or a value that is
    /// not valid (MetadataValue::isValid). Storing the value already held
    /// changes nothing and returns true.
    bool set(const char* key, const MetadataValue& value);
    /// The value under `key`, null when there is none. Valid until this map changes.
    const MetadataValue* get(const char* key) const;
    /// Removes `key`; false when it was not there.
    bool remove(const char* key);
    /// The keys in byte-wise order.
    std::vector<std::string> keys() const;
    /// The number of keys.
    int size() const;

    /// The same keys with equal values; where the maps belong does not count.
    bool operator==(const Metadata& other) const;
    /// Not operator==.
    bool operator!=(const Metadata& other) const;

    /// True when `key` is one set() accepts: not null, not empty, well-formed UTF-8.
    static bool isValidKey(const char* key);

    // The standard keys: the conventions this library documents and its
    // commands and example host follow. Keys beginning "ui:" are reserved for
    // them; every other key is the host's own.

    /// "ui:position": numbers [x, y], y growing downwards as in an editor.
    static constexpr const char* kUiPosition = "ui:position";
    /// "ui:size": numbers [w, h].
    static constexpr const char* kUiSize = "ui:size";
    /// "ui:color": numbers [r, g, b] or [r, g, b, a], each 0..1.
    static constexpr const char* kUiColor = "ui:color";
    /// "ui:comment": a text.
    static constexpr const char* kUiComment = "ui:comment";
    /// "ui:collapsed": a boolean.
    static constexpr const char* kUiCollapsed = "ui:collapsed";

    // Where the map belongs: at most one of these is not null, all are null for a copy.

    /// The node whose own metadata this is, or null.
    AddRefWrapper<Node> getNode() const;
    /// The port whose metadata this is, or null.
    AddRefWrapper<Port> getPort() const;
    /// The compound whose metadata this is, or null.
    AddRefWrapper<Compound> getCompound() const;

private:
    // Makes an object's metadata, bound to it.
    friend struct MetadataBinding;

    struct Impl;
    Impl* m_impl;
};

/// @}

} // namespace Quorl

#endif
