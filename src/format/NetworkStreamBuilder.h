// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libQuorl developers

#ifndef QUORL_FORMAT_NETWORKSTREAMBUILDER_H
#define QUORL_FORMAT_NETWORKSTREAMBUILDER_H

#include "format/JsonStream.h"
#include "format/PortListRole.h"

#include <quorl/AddRefWrapper.h>
#include <quorl/Compound.h>
#include <quorl/Metadata.h>
#include <quorl/Node.h>
#include <quorl/Port.h>
#include <quorl/PortDataType.h>

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace Quorl {

class NetworkFactory;
struct FragmentReading;

/// Builds the network of a version 2 file while it reads it, in fresh objects
/// from the factory, through the operations that ask the owners, as the
/// version 1 builder does; it holds neither the text nor a tree of it, only a
/// handle to each port by its number in the file, for the connections at the
/// end. The keys of each object come in the order the format gives. Throws
/// FormatError at the first problem; the objects built so far go with the
/// builder.
class NetworkStreamBuilder : public ElementPlace {
public:
    explicit NetworkStreamBuilder(NetworkFactory& factory);
    ~NetworkStreamBuilder();

    /// Reads the rest of the file from `json`, which has read its opening, its
    /// "format" and its "version", and returns the root node.
    AddRefWrapper<Node> build(JsonStream& json);
    /// Reads the rest of a fragment from `json`, which has read its opening,
    /// "format" and "version", into `fragment`: its nodes are built, its
    /// connections only read, to be made once the nodes stand in a network.
    void buildFragment(JsonStream& json, FragmentReading& fragment);

    std::string pointer() const override;

private:
    // A step of the way to the element being read: a key, or a position when
    // the key is null.
    struct Step {
        const char* key;
        std::size_t position;
    };
    class Entered;

    // A port as the file gives it, made once its node's lists are all read.
    struct PortReading {
        std::string name;
        AddRefWrapper<PortDataType> dataType;
        std::string defaultValue;
        bool hidden = false;
        Metadata metadata;
    };
    // The port lists of one node being read, by PortListRole; one per level of
    // nesting, reused from node to node.
    using PortReadings = std::array<std::vector<PortReading>, 4>;

    [[noreturn]] void fail(const std::string& what) const;
    // The index in `keys` of the next member's key, or -1 at the end of the
    // object; each key at most once, in the order of `keys`.
    int nextKey(JsonStream& json, const std::vector<const char*>& keys, int& next, bool& first);

    struct NodeReading;
    // Reads a node object, with every node inside it, `depth` levels below the root.
    AddRefWrapper<Node> buildNode(JsonStream& json, int depth);
    void beginNode(JsonStream& json, int depth, std::vector<NodeReading>& open);
    bool readNodeKeys(JsonStream& json, NodeReading& reading);
    AddRefWrapper<Node> finishNode(NodeReading& reading);
    void adopt(NodeReading& reading, const AddRefWrapper<Node>& child);
    AddRefWrapper<Node> makeNode(const std::string& name, const std::string& typeName, const std::string* id);
    void enterCompound(JsonStream& json, NodeReading& reading);
    void readCompoundKeys(JsonStream& json, NodeReading& reading);
    void readPortList(JsonStream& json, std::vector<PortReading>& readings);
    void readPort(JsonStream& json, PortReading& reading);
    void readPortExtras(JsonStream& json, PortReading& reading);
    void readMetadata(JsonStream& json, Metadata& metadata);
    MetadataValue readMetadataValue(JsonStream& json);
    void addPorts(Node& node, Compound* compound, PortReadings& readings);
    void addPort(Node& node, Compound* compound, PortListRole role, std::size_t index, PortReading& reading,
                 std::size_t number);
    std::string readText(JsonStream& json);
    void readConnections(JsonStream& json);
    void readOutsideConnections(JsonStream& json);
    Port& readPortNumber(JsonStream& json);
    Port& readPortNumber(JsonStream& json, bool delivering);

    NetworkFactory& m_factory;
    std::vector<Step> m_path;
    std::deque<PortReadings> m_readings;      ///< by depth; a deque, so that a level stays where it is
    std::vector<AddRefWrapper<Port>> m_ports; ///< by number in the file
    std::string m_lastDataTypeName;           ///< the name the factory was last asked for
    AddRefWrapper<PortDataType> m_lastDataType;
    FragmentReading* m_fragment = nullptr; ///< the fragment being read, if it is one
    std::vector<NodeReading> m_open;       ///< buildNode's stack, kept for the next call (a fragment's next node)
};

} // namespace Quorl

#endif
